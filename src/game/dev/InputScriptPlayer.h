// Plays a scripted run into the game, at the start of each frame (before physics and the frame
// updates), as a player would: the lobby's start control, sideways steering, screen buttons by
// name and development keys. Times count from the frame in which the game scene is first
// there (after the splash); an action plays in the first later frame whose real time has
// reached its time.
#pragma once

#include "game/dev/InputScript.h"
#include "platform/core/EngineSystem.h"
#include "platform/input/KeyCode.h"

#include <optional>
#include <string_view>
#include <vector>

namespace game {

class InputScriptPlayer : public engine::EngineSystem {
 public:
  // Makes the running engine's player and gives it the script. Call it before the first
  // frame, so this system runs ahead of the engine's input in the same frame.
  static InputScriptPlayer& Install(InputScript script);

  // True once every action has been played.
  bool IsDone() const { return next_ >= script_.Actions().size(); }

  // Presses the shown, interactable button whose object has this name (any case); false when
  // there is none.
  static bool PressButton(std::string_view name);

  engine::FramePhase Phase() const override { return engine::FramePhase::Input; }
  void RunPhase() override;

 private:
  void Play(const InputScript::Action& action);
  static void Steer(float x);

  InputScript script_;
  size_t next_ = 0;
  // Real time when the game scene was first there.
  std::optional<float> origin_;
  // Keys pressed last frame, let go this frame.
  std::vector<engine::KeyCode> held_;
};

}  // namespace game
