// The curve formulas. Back overshoots by the customary 1.70158; Elastic swings with a period of
// 0.3 of the duration (0.45 for the in-out form).
#include "platform/motion/Ease.h"

#include "platform/core/MathUtil.h"

#include <cmath>

namespace engine {

namespace {

// EaseValue clamps the time to 0..1 and picks a formula by ease. The helpers rely on that clamp
// and give 0 at the start and 1 at the end, up to rounding. Many in-out forms are built from the
// in form through InOut, while Back and Elastic have their own.
constexpr float kBack = 1.70158f;
// The in-out form halves the curve's height, so it needs a larger factor to still overshoot by
// about 0.1 at each end.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kHalfPi = kPi * 0.5f;

float Pow(float base, float exponent) { return std::pow(base, exponent); }

// Four parabolas that meet at height 1. As n equals d * d, the first reaches 1 at t = 1/d; the
// second, centred on 1.5/d, is 0.5/d wide on either side and rises 0.25 from its low point of
// 0.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InElastic(float t) {
  // The ends are returned exactly, since the formula gives about -0.0005 at t = 0.
  if (t <= 0.0f || t >= 1.0f) return t;
  return -Pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}

float OutElastic(float t) {
  if (t <= 0.0f || t >= 1.0f) return t;
  return Pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}

float InOutElastic(float t) {
  if (t <= 0.0f || t >= 1.0f) return t;
  constexpr float c = 2.0f * kPi / 4.5f;
  float s = std::sin((20.0f * t - 11.125f) * c);
  // Both halves give 0.5 at t = 0.5, where s is -1, so the curve has no jump.
  if (t < 0.5f) return -(Pow(2.0f, 20.0f * t - 10.0f) * s) * 0.5f;
  return Pow(2.0f, -20.0f * t + 10.0f) * s * 0.5f + 1.0f;
}

// The in-out form of a curve made of its in form: the in half, then the mirrored out half.
template <class In>
float InOut(float t, In in) {
  // Needs in(1) = 1 for the halves to meet at 0.5. With a square, t = 0.25 gives 0.125 and t =
  // 0.75 gives 0.875.
  return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

// Expects a power of at least 1; the loop multiplies power - 1 times.
float InPower(float t, int power) {
  float r = t;
  for (int i = 1; i < power; ++i) r *= t;
  return r;
}

float OutPower(float t, int power) { return 1.0f - InPower(1.0f - t, power); }

float InOutPower(float t, int power) {
  return InOut(t, [power](float u) { return InPower(u, power); });
}

// Without the test the curve would start at 2^-10, about 0.001, instead of 0.
float InExpo(float t) { return t <= 0.0f ? 0.0f : Pow(2.0f, 10.0f * t - 10.0f); }
float OutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - Pow(2.0f, -10.0f * t); }
// A t above 1 would make the root's argument negative and the result NaN.
float InCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float OutCirc(float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }
// Dips to about -0.1 near t = 0.42 before rising; OutBack is its mirror and peaks near 1.1.
float InBack(float t) { return (kBack + 1.0f) * t * t * t - kBack * t * t; }
float OutBack(float t) {
  float u = t - 1.0f;
  return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
  if (t < 0.5f) {
    float u = 2.0f * t;
    return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
  }
  float u = 2.0f * t - 2.0f;
  return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  // Only the input is clamped: Back and Elastic results can leave 0..1, so callers must accept
  // values beyond both ends.
  t = Clamp01(t);
  switch (ease) {
    case Ease::LINEAR: return t;
    case Ease::IN_SINE: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OUT_SINE: return std::sin(t * kHalfPi);
    case Ease::IN_OUT_SINE: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::IN_QUAD: return InPower(t, 2);
    case Ease::OUT_QUAD: return OutPower(t, 2);
    case Ease::IN_OUT_QUAD: return InOutPower(t, 2);
    case Ease::IN_CUBIC: return InPower(t, 3);
    case Ease::OUT_CUBIC: return OutPower(t, 3);
    case Ease::IN_OUT_CUBIC: return InOutPower(t, 3);
    case Ease::IN_QUART: return InPower(t, 4);
    case Ease::OUT_QUART: return OutPower(t, 4);
    case Ease::IN_OUT_QUART: return InOutPower(t, 4);
    case Ease::IN_QUINT: return InPower(t, 5);
    case Ease::OUT_QUINT: return OutPower(t, 5);
    case Ease::IN_OUT_QUINT: return InOutPower(t, 5);
    case Ease::IN_EXPO: return InExpo(t);
    case Ease::OUT_EXPO: return OutExpo(t);
    case Ease::IN_OUT_EXPO: return t <= 0.0f || t >= 1.0f ? t : InOut(t, InExpo);
    case Ease::IN_CIRC: return InCirc(t);
    case Ease::OUT_CIRC: return OutCirc(t);
    case Ease::IN_OUT_CIRC: return InOut(t, InCirc);
    case Ease::IN_ELASTIC: return InElastic(t);
    case Ease::OUT_ELASTIC: return OutElastic(t);
    case Ease::IN_OUT_ELASTIC: return InOutElastic(t);
    case Ease::IN_BACK: return InBack(t);
    case Ease::OUT_BACK: return OutBack(t);
    case Ease::IN_OUT_BACK: return InOutBack(t);
    case Ease::IN_BOUNCE: return 1.0f - OutBounce(1.0f - t);
    case Ease::OUT_BOUNCE: return OutBounce(t);
    case Ease::IN_OUT_BOUNCE: return InOut(t, [](float u) { return 1.0f - OutBounce(1.0f - u); });
  }
  // A value matching no case eases linearly.
  return t;
}

}  // namespace engine
