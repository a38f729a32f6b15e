// The window tests' fixture.
#include "platform/backend/sdl/WindowFixture.h"

#include "platform/render/Screen.h"

#include <stb_image.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace testing_support {

namespace {

// The mouse the tests' events come from, told apart from the display's.
constexpr Uint32 kTestMouse = 77;

// SDL keeps an event when its filter returns nonzero and drops it on 0, so each comparison is the
// verdict itself. Events of other types, such as window events, pass untouched.
int DropForeignMouseEvents(void*, SDL_Event* e) {
  switch (e->type) {
    case SDL_MOUSEMOTION: return e->motion.which == kTestMouse;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e->button.which == kTestMouse;
    default: return 1;
  }
}

}  // namespace

// The rows of rgba run from the top while y counts from the bottom: in a picture 400 high, y 0
// reads row 399 and y 399 reads row 0. Both coordinates must lie inside the picture, as nothing
// here checks them.
engine::Color Picture::At(int x, int y) const {
  size_t row = static_cast<size_t>(height - 1 - y);
  const uint8_t* p = rgba.data() + (row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void WindowTest::SetUp() {
  // Tests make no sound; the dummy driver also keeps a machine without sound cards quiet.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // A skip or a failed ASSERT leaves SetUp at once, but TearDown still runs, so it has to cope
  // with a backend that was not opened and an empty screenshotFile.
  if (!engine::SdlBackend::DisplayAvailable()) GTEST_SKIP() << "No display: run the window tests under xvfb-run";
  engine::BackendOptions options;
  options.width = WIDTH;
  options.height = HEIGHT;
  options.vsync = false;
  ASSERT_TRUE(backend.Open(options)) << "A display is there, but no OpenGL 3.3 window opens on it";
  // PushMouse turns y over with HEIGHT, so a window of another size would put the clicks in the
  // wrong place.
  ASSERT_EQ(engine::Screen::Width(), WIDTH);
  ASSERT_EQ(engine::Screen::Height(), HEIGHT);
  // Only the test's own mouse events count: the display's pointer may lie over the window
  // and move into it whenever the server likes.
  SDL_SetEventFilter(DropForeignMouseEvents, nullptr);
  // The flush removes only what is queued already, so the events caused by opening the window are
  // pumped in first.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps test processes running side by side from overwriting each other's
  // picture.
  screenshotFile = (std::filesystem::temp_directory_path() /
                    (std::string("snatch-street-") + test->name() + "-" + std::to_string(getpid()) + ".png"))
                       .string();
}

void WindowTest::TearDown() {
  // The filter and the screen size are global and would otherwise outlast this test.
  SDL_SetEventFilter(nullptr, nullptr);
  backend.Close();
  engine::Screen::ResetSize();
  if (!screenshotFile.empty()) std::remove(screenshotFile.c_str());
}

// Events go first so that a pushed click is seen by the step of the same frame. The fixed step
// keeps game time independent of the machine's speed.
void WindowTest::Frame() {
  backend.PumpEvents();
  engine.Step(1.0f / 60.0f);
  backend.Present(engine);
}

Picture WindowTest::Screenshot() {
  // The capture must be asked for before the frame it is to catch is drawn.
  backend.CaptureNextFrame();
  Frame();
  Picture picture;
  if (!backend.SaveScreenshot(screenshotFile)) {
    ADD_FAILURE() << "The screenshot was not written";
    return picture;
  }
  int channels = 0;
  // The final 4 makes stb_image deliver four bytes a pixel whatever the file holds; Picture::At
  // relies on that.
  stbi_uc* data = stbi_load(screenshotFile.c_str(), &picture.width, &picture.height, &channels, 4);
  if (!data) {
    ADD_FAILURE() << "The screenshot cannot be read back";
    return picture;
  }
  picture.rgba.assign(data, data + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
  stbi_image_free(data);
  return picture;
}

void WindowTest::PushMouse(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  // Window coordinates run from the top; under Xvfb window points are pixels.
  int wx = static_cast<int>(std::floor(x));
  // With HEIGHT 400, y 0.5 becomes row 399, the lowest, and y 399.5 becomes row 0.
  int wy = static_cast<int>(std::floor(static_cast<float>(HEIGHT) - y));
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = kTestMouse;
    e.motion.x = wx;
    e.motion.y = wy;
    // Motion is reported with the left button held, so it reads as a drag.
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.which = kTestMouse;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = wx;
    e.button.y = wy;
  }
  SDL_PushEvent(&e);
}

::testing::AssertionResult ColorNear(engine::Color actual, engine::Color expected, float tolerance) {
  // Alpha is not compared. The default tolerance of 0.06 allows about 15 of 255 steps in a
  // channel.
  if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
      std::fabs(actual.b - expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b
                                       << ") is not near (" << expected.r << ", " << expected.g << ", " << expected.b
                                       << ")";
}

}  // namespace testing_support
