// The lobby's and the death screen's stand-in controls: a tap beside the buttons or Space
// starts the run in the lobby and retries after a death; a tap on a button is that button's
// alone, and in a run neither does anything.
#include "game/ui/GameCanvas.h"

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/support/GameTest.h"
#include "platform/input/Input.h"

namespace {

using engine::Input;
using engine::Vec2;
using game::GameManager;
using game::GameState;

class GameCanvasTest : public game_testing::GameSceneTest {
 protected:
  GameState State() const { return GameManager::Instance->GetState(); }

  void Tap(Vec2 at) {
    Input::PressPointer(at);
    Step();
    Input::ReleasePointer(at);
    Step();
  }
  void PressSpace() {
    Input::PressKey(engine::KeyCode::SPACE);
    Step();
    Input::ReleaseKey(engine::KeyCode::SPACE);
    Step();
  }
};

// Over the street, clear of every button; and the lobby's start button (bottom centre).
constexpr Vec2 kOpenScreen{360, 900};
constexpr Vec2 kStartButton{360, 220};

TEST_F(GameCanvasTest, ATapOrSpaceStartsTheRunFromTheLobby) {
  struct Case {
    const char* label;
    bool space;
    Vec2 at;
  };
  const Case cases[] = {
      {"space", true, {}},
      {"a tap beside the buttons", false, kOpenScreen},
      {"a tap on the start button", false, kStartButton},
  };
  StartGame();
  const int level = GameManager::Instance->GetCurrentStage();
  for (const Case& c : cases) {
    GameManager::Instance->LoadStage(level, false);
    Step();
    ASSERT_EQ(State(), GameState::LOBBY) << c.label;
    c.space ? PressSpace() : Tap(c.at);
    EXPECT_EQ(State(), GameState::GAME) << c.label;
    // In the run the same control changes nothing.
    c.space ? PressSpace() : Tap(c.at);
    EXPECT_EQ(State(), GameState::GAME) << c.label;
    EXPECT_EQ(GameManager::Instance->GetCurrentStage(), level) << c.label;
  }
}

TEST_F(GameCanvasTest, ATapOrSpaceAfterADeathReloadsTheStage) {
  StartGame();
  for (bool space : {true, false}) {
    PressSpace();
    GameManager::Instance->GameDeath();
    Step();
    ASSERT_EQ(State(), GameState::DEATH);
    space ? PressSpace() : Tap(kOpenScreen);
    EXPECT_EQ(State(), GameState::LOBBY) << (space ? "space" : "tap");
  }
}

}  // namespace
