// The SDL window, its OpenGL context, the event pump, the frame and screenshots.
#include "platform/backend/sdl/SdlBackend.h"

#include "platform/backend/desktop/WindowModule.h"
#include "platform/backend/sdl/GlProgramCache.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/media/VideoDecoder.h"
#include "platform/render/Camera.h"
#include "platform/render/Guides.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"
#include "platform/services/Haptics.h"
#include "platform/services/StoreLinks.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Opens an SDL window with an OpenGL context, turns SDL's event queue into screen size, focus,
// pause, quit and input changes, and draws and shows one frame at a time. Open must succeed before
// Present has anything to draw; a failure part of the way through goes to Close, which undoes
// whatever was started. In a frame the scene is drawn first, then the canvases and guides over it,
// and the finished picture is optionally copied before the swap. Window size flows through Screen,
// which the viewport, the canvases and the capture all read.
SDL_Window* CreateWindow(const BackendOptions& options, bool multisample) {
  // SDL reads these attributes when the window and context are created, so they must come first.
  // They stay set between calls, which is why both multisample values are written each time: the
  // second attempt has to turn the 4 samples of the first back to 0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                          options.height, flags);
}

}  // namespace

// Close may already have run; its checks and cleared members make a second call harmless.
SdlBackend::~SdlBackend() { Close(); }

// Tries the video subsystem for real after the cheaper name check. SDL counts subsystem starts, so
// the matching quit leaves video running if something else had already started it.
bool SdlBackend::DisplayAvailable() {
  if (!DisplayNamed()) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

// Each step relies on the ones before: video, window, context, version check, renderers, then the
// services that need a working window. Missing gamepads, vsync or sound do not make it fail.
bool SdlBackend::Open(const BackendOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("[Backend] No window: ") + SDL_GetError());
    return false;
  }
  // Set at once, so that Close ends the subsystems on every later failure.
  videoStarted_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info(std::string("[Input] No gamepads: ") + SDL_GetError());
  }
  // Multisampling when asked for and offered; a plain window otherwise.
  window_ = CreateWindow(options, options.multisample);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  // The pixel format belongs to the window, so a refused context means making a new window rather
  // than retrying on the old one. This also gives a second try when multisampling was not asked
  // for.
  if (!context_) {
    if (window_) SDL_DestroyWindow(window_);
    window_ = CreateWindow(options, false);
    if (window_) context_ = SDL_GL_CreateContext(window_);
  }
  if (!window_ || !context_) {
    Log::Error(std::string("[Backend] No OpenGL 3.3 window: ") + SDL_GetError());
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The version is major times ten plus minor: 33 is 3.3, and a driver at 31 is reported as 3.1.
  // The query needs the context to be current.
  if (epoxy_gl_version() < 33) {
    Log::Error(Format("[Backend] OpenGL 3.3 is needed; the driver offers {0}.{1}", epoxy_gl_version() / 10,
                      epoxy_gl_version() % 10));
    Close();
    return false;
  }
  // A refusal matters only when vsync was wanted; failing to set interval 0 is passed over.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
    Log::Info("[Backend] No vsync from this driver; the frame loop holds the frame rate itself");
  }
  textures_ = std::make_unique<GlTextureCache>();
  scene_ = std::make_unique<SceneRenderer>();
  ui_ = std::make_unique<UiRenderer>();
  guides_ = std::make_unique<GuidesRenderer>();
  GlProgramCache programs(GlProgramCache::DefaultFolder());
  // Stops at the first renderer that fails. The program cache is a local used only while the
  // shaders are built.
  if (!scene_->Init(programs) || !ui_->Init(programs) || !guides_->Init(programs)) {
    Log::Error("[Backend] The renderer's shaders cannot be built; see the lines above");
    Close();
    return false;
  }
  if (options.measurePasses) {
    passes_ = std::make_unique<GlPassQueries>();
    // The scene gets a plain pointer; passes_ keeps the ownership.
    scene_->MeasurePasses(passes_.get());
  }
  input_.SetWindow(window_);
  // Sets the size now, so the first frame does not depend on a resize event arriving.
  UpdateScreenSize();
  audio_.Open();
  // The callback holds this object's address, so Close has to remove it before the backend goes
  // away.
  Haptics::SetDevice([this](HapticType type) { Rumble(type); });
  VideoDecoder::SetEnabled(true);  // a window shows the videos' pictures
  // SDL hands the link to the desktop's opener directly (no shell sees it).
  StoreLinks::SetOpener([](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
      Log::Warning(std::string("[StoreLinks] The link cannot be opened: ") + SDL_GetError());
  });
  Log::Info(Format("[Backend] Window {0} x {1}, {2}", Screen::Width(), Screen::Height(),
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
  return true;
}

// Safe to repeat and to call after a partly finished Open, since each part is released only if it
// exists and is then cleared. The statistics are logged first because they live in the scene
// renderer.
void SdlBackend::Close() {
  if (scene_) {
    const SceneRenderer::Stats& last = scene_->LastStats();
    Log::Info(Format("[Render] Last frame: {0} mesh instances in {1} draw calls, {2} culled, {3} particles",
                     last.instances, last.drawCalls, last.culled, last.particles));
  }
  // Without a window or context Open never reached the point of installing these hooks, so there
  // is nothing to take back.
  if (window_ || context_) {
    Haptics::SetDevice({});
    StoreLinks::SetOpener({});
    VideoDecoder::SetEnabled(false);
  }
  audio_.Close();
  // GL objects go while their context is still there.
  passes_.reset();
  guides_.reset();
  ui_.reset();
  scene_.reset();
  textures_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  videoStarted_ = false;
}

// Before Open and after Close there is no scene, and the result is a default DrawStats. Pass times
// are filled in only when measuring was asked for.
DrawStats SdlBackend::LastDrawStats() const {
  DrawStats stats = scene_ ? scene_->LastStats() : DrawStats{};
  if (passes_) {
    stats.passesMeasured = passes_->HasResults();
    stats.passes = passes_->Last();
  }
  return stats;
}

// Uses the drawable's size in pixels, which can exceed the window's size in points on high-density
// displays. Input is given the same size, so pointer positions and drawing agree.
void SdlBackend::UpdateScreenSize() {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  Screen::SetSize(w, h);
  Input::SetScreenSize(Screen::Size());
}

// Empties the whole queue even after a quit request. The flag is not cleared here, so once
// quitting is asked for every later call returns false too.
bool SdlBackend::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      quit_ = true;
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      // Tested before the general window events, because TellApplicationState ignores size
      // changes.
      UpdateScreenSize();
    } else if (e.type == SDL_WINDOWEVENT || e.type == SDL_APP_WILLENTERBACKGROUND ||
               e.type == SDL_APP_DIDENTERFOREGROUND) {
      TellApplicationState(e);
    } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
      quit_ = true;
    } else {
      input_.Handle(e);
    }
  }
  return !quit_;
}

// Focus and pause reach the scene's components as on a phone: focus when the window gains or
// loses the keyboard, pause when it is minimised or the app goes to the background.
void SdlBackend::TellApplicationState(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) {
    // PumpEvents passes on just two kinds of non-window event, so anything but entering the
    // background is the return to the foreground.
    SetPaused(e.type == SDL_APP_WILLENTERBACKGROUND);
    return;
  }
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Engine::Current().GetScene().BroadcastFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      break;
    case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
    case SDL_WINDOWEVENT_RESTORED: SetPaused(false); break;
    default: break;
  }
}

// Only changes are told: a window restored from maximised was never paused.
void SdlBackend::SetPaused(bool paused) {
  // A minimise followed by a background event therefore broadcasts one pause, and the first resume
  // event ends it.
  if (paused == paused_) return;
  paused_ = paused;
  Engine::Current().GetScene().BroadcastPause(paused);
}

void SdlBackend::Present(Engine& /*engine*/) {
  if (!window_) return;
  const Camera* camera = Camera::Main();
  if (camera) RenderWorld::Current().PutHeldPoses(*camera);
  Vec2 screen = Screen::Size();
  glViewport(0, 0, Screen::Width(), Screen::Height());
  // Clearing depth obeys the depth mask; if the last frame left writes off, the old depth values
  // would survive the clear.
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene_->Draw(camera, *textures_);
  if (camera) {
    GlPassQueries::Scope pass(passes_.get(), DrawPass::WORLD_CANVASES);
    ui_->DrawWorldCanvases(*camera, *textures_);
  }
  const Guides* guides = Guides::Current();
  // Guides are drawn over the world canvases but under the screen canvases, and need a camera.
  if (camera && guides && Guides::IsShown()) {
    GlPassQueries::Scope pass(passes_.get(), DrawPass::GUIDES);
    guides_->Draw(*guides, *camera, screen, *ui_, *textures_);
  }
  {
    GlPassQueries::Scope pass(passes_.get(), DrawPass::SCREEN_CANVASES);
    ui_->DrawScreenCanvases(screen, *textures_);
  }
  // Has to follow the last drawing and precede the swap, after which the back buffer's contents
  // are undefined.
  if (captureNext_) Capture();
  SDL_GL_SwapWindow(window_);
  if (passes_) passes_->EndFrame();
  audio_.Feed();
  textures_->EndFrame();
  scene_->EndFrame();
}

// Copies a single frame: the request is cleared here, and the size is stored with the pixels so
// that a later resize cannot mismatch them.
void SdlBackend::Capture() {
  captureNext_ = false;
  capturedWidth_ = Screen::Width();
  capturedHeight_ = Screen::Height();
  captured_.resize(static_cast<size_t>(capturedWidth_) * static_cast<size_t>(capturedHeight_) * 4);
  // Rows are packed without padding, matching the width * height * 4 bytes reserved above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, capturedWidth_, capturedHeight_, GL_RGBA, GL_UNSIGNED_BYTE, captured_.data());
}

bool SdlBackend::SaveScreenshot(const std::string& file) {
  if (captured_.empty()) {
    Log::Error("[Backend] No frame was captured; " + file + " not written");
    return false;
  }
  // OpenGL reads the bottom row first; PNG files start at the top. The picture is opaque.
  size_t row = static_cast<size_t>(capturedWidth_) * 4;
  std::vector<uint8_t> flipped(captured_.size());
  for (int y = 0; y < capturedHeight_; ++y) {
    // With a height of 1280, output row 0 comes from captured row 1279 and output row 1279 from
    // captured row 0.
    const uint8_t* from = captured_.data() + static_cast<size_t>(capturedHeight_ - 1 - y) * row;
    uint8_t* to = flipped.data() + static_cast<size_t>(y) * row;
    std::memcpy(to, from, row);
    // Alpha is the fourth byte of each pixel, at offsets 3, 7, 11 and so on.
    for (size_t x = 3; x < row; x += 4) to[x] = 255;
  }
  if (!stbi_write_png(file.c_str(), capturedWidth_, capturedHeight_, 4, flipped.data(), static_cast<int>(row))) {
    Log::Error("[Backend] The screenshot cannot be written to " + file);
    return false;
  }
  Log::Info("[Backend] Screenshot written to " + file);
  return true;
}

// Called through the haptics hook set in Open. Strength runs from 0 to 1 and length is in
// milliseconds; without an open gamepad the request ends in SdlInput with no effect.
void SdlBackend::Rumble(HapticType type) {
  // Strength and length per kind of feedback: taps are short and soft, warnings long.
  switch (type) {
    case HapticType::SELECTION:
    case HapticType::LIGHT_IMPACT: input_.Rumble(0.3f, 40); break;
    case HapticType::MEDIUM_IMPACT:
    case HapticType::SUCCESS: input_.Rumble(0.6f, 60); break;
    case HapticType::HEAVY_IMPACT:
    case HapticType::FAILURE: input_.Rumble(1.0f, 90); break;
    case HapticType::WARNING: input_.Rumble(0.8f, 150); break;
  }
}

}  // namespace engine
