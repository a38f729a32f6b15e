// Tells a headless run without a frame count when to stop: once the runner has died or the
// stage is cleared, and the screen that follows has had a few seconds of game time to settle.
#pragma once

namespace game {

class RunEnd {
 public:
  explicit RunEnd(float settleSeconds) : settleSeconds_(settleSeconds) {}

  // Called after each frame.
  bool HasEnded();

 private:
  float settleSeconds_;
  // Game time at which the end was first seen; negative while the run goes on.
  float endedAt_ = -1.0f;
};

}  // namespace game
