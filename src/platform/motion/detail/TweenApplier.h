// Reads a tween's start value from its target and writes the value at a point of its progress,
// for every kind of tween the pool holds.
#pragma once

#include "platform/motion/detail/TweenActions.h"
#include "platform/motion/detail/TweenRecord.h"

namespace engine {

class TweenApplier {
 public:
  // Takes the start value (and turns a relative end into an absolute one). False when the
  // target transform is gone (a linked owner is the manager's business).
  static bool Capture(TweenRecord& record, TweenActions& actions);
  // Writes the value at loop fraction `fraction` (0..1, before easing). False when the target
  // is gone. May run game code (setters).
  static bool Apply(TweenRecord& record, TweenActions& actions, float fraction);

 private:
  static bool ApplyTransform(TweenRecord& record, float eased);
  static bool ApplyPunch(TweenRecord& record, const TweenActions& actions, float eased);
};

}  // namespace engine
