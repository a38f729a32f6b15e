// Every button of the game canvas, shown or not when the scene starts, plays the tap sound.
#include "game/ui/ButtonSounds.h"

#include "game/services/SaveManager.h"
#include "game/services/SoundManager.h"
#include "game/support/GameTest.h"
#include "platform/engine/Engine.h"
#include "platform/render/ui/Button.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ButtonSoundsTest : public game_testing::GameSceneTest {};

TEST_F(ButtonSoundsTest, EveryCanvasButtonPlaysTheTap) {
  StartGame();
  engine::GameObject* canvas = engine::Engine::Current().GetScene().FindRoot("Canvas");
  ASSERT_NE(canvas, nullptr);
  std::vector<engine::Button*> buttons;
  canvas->GetComponentsInChildren(buttons, true);
  ASSERT_FALSE(buttons.empty());
  game::SoundManager& sound = *game::SoundManager::Instance;
  game::SaveManager& save = *game::SaveManager::Instance;
  for (engine::Button* button : buttons) {
    save.SetSounds(true);
    const size_t idle = sound.IdleSourceCount();
    button->onClick.Invoke();
    if (!save.GetSounds()) continue;  // the sound switch turned sounds off: rightly silent
    EXPECT_LT(sound.IdleSourceCount(), idle) << button->gameObject().GetName() << " made no sound";
  }
}

}  // namespace
