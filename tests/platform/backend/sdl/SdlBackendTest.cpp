// The window telling the scene about the application's state, as a phone does: focus gained
// and lost, and pause only on a real change (minimised, restored, sent to the background).
#include "platform/backend/sdl/SdlBackend.h"

#include "platform/backend/sdl/WindowFixture.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class AppStateProbe : public engine::Component {
  SS_OBJECT(AppStateProbe, engine::Component)

 public:
  std::vector<bool> focus;
  std::vector<bool> pause;

 protected:
  void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
  void OnApplicationPause(bool paused) override { pause.push_back(paused); }
};
SS_DEFINE_TYPE(AppStateProbe);

class SdlBackendTest : public testing_support::WindowTest {
 protected:
  void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
};

TEST_F(SdlBackendTest, FocusAndPauseReachTheSceneAndPauseOnlyWhenItChanges) {
  auto* probe = scene().CreateObject("Probe")->AddComponent<AppStateProbe>();
  // Whatever the display said while the window opened is not part of the test.
  for (int i = 0; i < 3; ++i) Frame();
  probe->focus.clear();
  probe->pause.clear();

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);  // from maximised: it was never paused
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&background);
  Frame();

  EXPECT_EQ(probe->pause, (std::vector<bool>{true, false, true}));
  // The display itself may move the focus too; the pushed changes arrive in order.
  ASSERT_GE(probe->focus.size(), 2u);
  EXPECT_FALSE(probe->focus.front());
  EXPECT_TRUE(probe->focus.back());
}

}  // namespace
