// Blending two camera states.
#include "platform/render/CameraState.h"

#include "platform/core/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// How much of the way up to straight overhead a half turn rises at its middle.
constexpr float kHalfTurnLift = 0.6f;
constexpr float kHighestElevation = 80.0f * kPi / 180.0f;

// A place around a focus: heading about the vertical axis, angle above the horizon, distance.
struct Orbit {
  float yaw = 0.0f;
  float elevation = 0.0f;
  float distance = 0.0f;
};

Orbit OrbitOf(Vec3 offset) {
  float horizontal = std::sqrt(offset.x * offset.x + offset.z * offset.z);
  return {std::atan2(offset.x, offset.z), std::atan2(offset.y, horizontal), Length(offset)};
}

Vec3 OffsetOf(const Orbit& o) {
  float horizontal = std::cos(o.elevation) * o.distance;
  return {std::sin(o.yaw) * horizontal, std::sin(o.elevation) * o.distance, std::cos(o.yaw) * horizontal};
}

// The signed turn from heading a to heading b, at most half a turn either way.
float TurnBetween(float a, float b) { return std::remainder(b - a, 2.0f * kPi); }

CameraState StraightBlend(const CameraState& from, const CameraState& to, float weight) {
  CameraState out;
  out.position = LerpUnclamped(from.position, to.position, weight);
  out.rotation = SlerpUnclamped(from.rotation, to.rotation, weight);
  out.fieldOfView = LerpUnclamped(from.fieldOfView, to.fieldOfView, weight);
  return out;
}

CameraState OrbitBlend(const CameraState& from, const CameraState& to, float weight) {
  Orbit a = OrbitOf(from.position - from.focus);
  Orbit b = OrbitOf(to.position - to.focus);
  float turn = TurnBetween(a.yaw, b.yaw);
  float lift = std::fabs(turn) / kPi * kHalfTurnLift * (0.5f * kPi - std::max(a.elevation, b.elevation)) *
               std::sin(kPi * Clamp01(weight));
  Orbit now{a.yaw + turn * weight, std::min(LerpUnclamped(a.elevation, b.elevation, weight) + lift, kHighestElevation),
            LerpUnclamped(a.distance, b.distance, weight)};
  CameraState out;
  out.focus = LerpUnclamped(from.focus, to.focus, weight);
  out.hasFocus = true;
  out.position = out.focus + OffsetOf(now);
  out.fieldOfView = LerpUnclamped(from.fieldOfView, to.fieldOfView, weight);
  // Each view's aim measured from looking straight at its focus, blended, on top of looking
  // straight at the blended focus: exact at both ends.
  Quat aimFrom = Inverse(Quat::LookRotation(from.focus - from.position)) * from.rotation;
  Quat aimTo = Inverse(Quat::LookRotation(to.focus - to.position)) * to.rotation;
  out.rotation = Quat::LookRotation(out.focus - out.position) * SlerpUnclamped(aimFrom, aimTo, weight);
  return out;
}

}  // namespace

CameraState BlendStates(const CameraState& from, const CameraState& to, float weight) {
  // Too near a focus to go round it.
  constexpr float kMinOrbit = 0.5f;
  if (!from.hasFocus || !to.hasFocus || Distance(from.position, from.focus) < kMinOrbit ||
      Distance(to.position, to.focus) < kMinOrbit) {
    return StraightBlend(from, to, weight);
  }
  return OrbitBlend(from, to, weight);
}

}  // namespace engine
