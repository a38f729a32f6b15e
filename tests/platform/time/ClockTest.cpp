// The clock and the shared random generator.
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using ClockTest = testing_support::EngineTest;

TEST_F(ClockTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  Step(60);
  EXPECT_NEAR(engine::Time::GameTime(), 1.0f, 1e-4f);
  engine::Time::SetTimeScale(0);
  // At 1/60 s a frame these 30 frozen frames add 0.5 s to real time only: 1.0 + 0.5 = 1.5, while
  // game time stays at 1.0.
  Step(30);
  EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);
  EXPECT_NEAR(engine::Time::UnscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);
  EXPECT_NEAR(engine::Time::GameTime(), 1.0f, 1e-4f);
  EXPECT_NEAR(engine::Time::RealTime(), 1.5f, 1e-4f);
  engine::Time::SetTimeScale(2);
  Step(1);
  EXPECT_NEAR(engine::Time::DeltaTime(), 2.0f / 60.0f, 1e-6f);
  // 60 + 30 + 1: the frozen frames count too.
  EXPECT_EQ(engine::Time::FrameCount(), 91);
}

TEST_F(ClockTest, SeededRandomRepeatsAndStaysInRange) {
  engine::Random::InitState(42);
  std::vector<float> first;
  for (int i = 0; i < 100; ++i) first.push_back(engine::Random::Range(-1.0f, 1.0f));
  engine::Random::InitState(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(engine::Random::Range(-1.0f, 1.0f), first[static_cast<size_t>(i)]);
  bool sawTop = false;
  for (int i = 0; i < 1000; ++i) {
    // The int range leaves out its upper bound, so 2 is the largest draw and sawTop shows that it
    // does come up. The float check lets both ends through.
    int v = engine::Random::Range(0, 3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    sawTop = sawTop || v == 2;
    float f = engine::Random::Range(2.0f, 5.0f);
    EXPECT_GE(f, 2.0f);
    EXPECT_LE(f, 5.0f);
  }
  EXPECT_TRUE(sawTop);
  // An int range with equal bounds gives back that bound.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

}  // namespace
