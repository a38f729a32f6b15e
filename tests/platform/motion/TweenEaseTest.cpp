// Easing curves at known points, their ends, and the default curve of a tween that names none.
#include "platform/motion/Ease.h"
#include "platform/motion/Tweens.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Ease;
using engine::EaseValue;

// Checks the easing function directly first, then through a tween. A table of time and value pairs
// pins the shape of the curves, a walk over the enum's entries pins their ends, and a count that
// names no curve shows which one it gets. Each table row stands alone, so a failure names its
// curve and time.
struct EasePoint {
  Ease ease;
  float t;
  float expected;
};

TEST(TweenEaseTest, CurvesHitTheirKnownValues) {
  // This is the sine and cosine of 45 degrees, about 0.70711, so IN_SINE at half time is 1 -
  // 0.70711 = 0.29289.
  const float s = std::sqrt(0.5f);
  const EasePoint points[] = {
      {Ease::LINEAR, 0.25f, 0.25f},
      {Ease::IN_SINE, 0.5f, 1.0f - s},
      {Ease::OUT_SINE, 0.5f, s},
      {Ease::IN_OUT_SINE, 0.25f, (1.0f - s) * 0.5f},
      {Ease::IN_OUT_SINE, 0.5f, 0.5f},
      {Ease::IN_QUAD, 0.5f, 0.25f},
      {Ease::OUT_QUAD, 0.5f, 0.75f},
      {Ease::IN_OUT_QUAD, 0.25f, 0.125f},
      {Ease::IN_OUT_QUAD, 0.75f, 0.875f},
      {Ease::IN_CUBIC, 0.5f, 0.125f},
      {Ease::OUT_CUBIC, 0.5f, 0.875f},
      {Ease::IN_OUT_CUBIC, 0.25f, 0.0625f},
      {Ease::IN_QUART, 0.5f, 0.0625f},
      {Ease::OUT_QUART, 0.5f, 0.9375f},
      {Ease::IN_QUINT, 0.5f, 0.03125f},
      {Ease::OUT_QUINT, 0.5f, 0.96875f},
      {Ease::IN_OUT_QUINT, 0.75f, 0.984375f},
      {Ease::IN_EXPO, 0.5f, 0.03125f},
      {Ease::OUT_EXPO, 0.5f, 0.96875f},
      {Ease::IN_OUT_EXPO, 0.25f, 0.015625f},
      {Ease::IN_CIRC, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OUT_CIRC, 0.5f, std::sqrt(0.75f)},
      {Ease::IN_OUT_CIRC, 0.75f, (1.0f + std::sqrt(0.75f)) * 0.5f},
      {Ease::IN_BACK, 0.5f, -0.0876975f},
      {Ease::OUT_BACK, 0.5f, 1.0876975f},
      {Ease::IN_OUT_BACK, 0.5f, 0.5f},
      {Ease::IN_OUT_BACK, 0.25f, -0.0996818f},
      {Ease::IN_ELASTIC, 0.5f, -0.015625f},
      {Ease::OUT_ELASTIC, 0.5f, 1.015625f},
      {Ease::IN_OUT_ELASTIC, 0.5f, 0.5f},
      {Ease::OUT_BOUNCE, 0.5f, 0.765625f},
      {Ease::IN_BOUNCE, 0.5f, 0.234375f},
      {Ease::IN_OUT_BOUNCE, 0.25f, 0.1171875f},
  };
  for (const EasePoint& p : points) {
    EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5f) << engine::EnumName(p.ease) << " at " << p.t;
  }
}

TEST(TweenEaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsTime) {
  // The walk goes by the enum's own entries, so a curve added there is checked here without a new
  // row.
  for (const engine::EnumEntry& entry : engine::EnumInfoOf<Ease>().Entries()) {
    Ease ease = static_cast<Ease>(entry.value);
    EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f) << entry.name;
    EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f) << entry.name;
    // Without clamping, a straight line would give -0.5 here and 1.5 below.
    EXPECT_NEAR(EaseValue(ease, -0.5f), 0.0f, 1e-6f) << entry.name;
    EXPECT_NEAR(EaseValue(ease, 1.5f), 1.0f, 1e-6f) << entry.name;
  }
}

using TweenDefaultEaseTest = testing_support::EngineTest;

TEST_F(TweenDefaultEaseTest, ATweenThatNamesNoCurveUsesOutQuad) {
  float value = 0.0f;
  engine::Tweens::Count(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; });
  // 32 frames of 1/64 s are half the tween, where OUT_QUAD gives 1 - 0.5 * 0.5 = 0.75 and a linear
  // curve would give 0.5.
  Step(32, 1.0f / 64.0f);
  EXPECT_NEAR(value, 0.75f, 1e-5f);
}

}  // namespace
