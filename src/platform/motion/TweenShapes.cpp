// Punch swings and jump hops.
#include "platform/motion/TweenShapes.h"

#include "platform/core/MathUtil.h"

#include <cmath>

namespace engine {

// Both shapes are pure functions of progress that return a factor, 0 at both ends, for the caller
// to scale.
float PunchShape(float t, int vibrato, float elasticity) {
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  int halfSwings = vibrato < 1 ? 1 : vibrato;
  float swing = std::sin(kPi * static_cast<float>(halfSwings) * t);
  // With vibrato 2 and elasticity 0.5, t = 0.75 swings to -1, is halved here, then fades to
  // -0.125.
  if (swing < 0.0f) swing *= Clamp01(elasticity);
  return swing * (1.0f - t);
}

float JumpHop(float t, int jumps) {
  int n = jumps < 1 ? 1 : jumps;
  float scaled = Clamp01(t) * static_cast<float>(n);
  float hop = std::floor(scaled);
  if (hop >= static_cast<float>(n)) hop = static_cast<float>(n - 1);
  float u = scaled - hop;
  return 4.0f * u * (1.0f - u);
}

}  // namespace engine
