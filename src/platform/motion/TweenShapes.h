// The shapes of punches and jumps, and where a looping tween stands at a point of its time.
#pragma once

#include "platform/core/MathUtil.h"
#include "platform/motion/TweenOptions.h"

namespace engine {

// Offset factor of a punch at progress t (0..1): a swing that starts towards the strength,
// makes `vibrato` half-swings and dies away linearly; swings back past the start are scaled by
// `elasticity` (0: never past it, 1: as far as forwards). Exactly 0 at t = 0 and t = 1.
float PunchShape(float t, int vibrato, float elasticity);

// Height factor of a jump's hops at progress t (0..1): `jumps` parabolic hops, each 0 at its
// ends and 1 at its middle.
float JumpHop(float t, int jumps);

// Where a tween with loops stands at `position` seconds into its loops: the loop index, and the
// fraction 0..1 of that loop's time read forwards (a backwards yoyo loop is already turned).
struct LoopPoint {
  int loop = 0;
  float fraction = 0.0f;
};
// Inline: sequences ask it for every placed tween every frame.
inline LoopPoint LocateInLoops(float position, float duration, int loops, LoopType type) {
  int count = loops < 1 ? 1 : loops;
  LoopPoint p;
  if (duration <= 0.0f || position >= duration * static_cast<float>(count)) {
    p.loop = count - 1;
    p.fraction = 1.0f;
  } else if (position > 0.0f) {
    p.loop = static_cast<int>(position / duration);
    if (p.loop >= count) p.loop = count - 1;
    p.fraction = Clamp01((position - duration * static_cast<float>(p.loop)) / duration);
  }
  if (type == LoopType::YOYO && p.loop % 2 == 1) p.fraction = 1.0f - p.fraction;
  return p;
}

}  // namespace engine
