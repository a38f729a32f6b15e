// Reads a tween's start value from its target and writes the value at a point of its progress,
// for every kind of tween the pool holds.
#pragma once

#include "platform/motion/detail/TweenActions.h"
#include "platform/motion/detail/TweenRecord.h"

namespace engine {

class Transform;

class TweenApplier {
 public:
  // Takes the start value (and turns a relative end into an absolute one). False when the
  // target transform is gone (a linked owner is the manager's business).
  static bool Capture(TweenRecord& record, TweenActions& actions);
  // Writes the value at loop fraction `fraction` (0..1, before easing). False when the target
  // is gone. May run game code (setters).
  static bool Apply(TweenRecord& record, TweenActions& actions, float fraction);
  // The same for a tween of a transform kind whose target is known to live.
  static void ApplyTo(Transform& target, TweenRecord& record, const TweenActions& actions, float fraction);
  static bool IsTransformKind(TweenKind kind) { return kind <= TweenKind::JUMP; }

 private:
  static void ApplyTransform(Transform& target, const TweenRecord& record, float eased);
  static void ApplyPunch(Transform& target, const TweenRecord& record, const TweenActions& actions, float eased);
};

}  // namespace engine
