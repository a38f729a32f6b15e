// Haptic feedback: counted per kind for each engine and handed to the backend's device.
#include "platform/services/Haptics.h"

#include "platform/engine/Engine.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Haptics;
using engine::HapticType;

using HapticsTest = testing_support::EngineTest;

TEST_F(HapticsTest, EachKindIsCountedAndReachesTheDevice) {
  std::vector<HapticType> felt;
  // The lambda holds a reference to the local `felt`, so the device has to be taken away again
  // before this test returns.
  Haptics::SetDevice([&felt](HapticType type) { felt.push_back(type); });
  Haptics::Play(HapticType::MEDIUM_IMPACT);
  Haptics::Play(HapticType::MEDIUM_IMPACT);
  Haptics::Play(HapticType::WARNING);
  Haptics::Play(HapticType::LIGHT_IMPACT);
  // An empty function removes the device; the next play has nowhere to go but must still be
  // counted.
  Haptics::SetDevice({});
  Haptics::Play(HapticType::LIGHT_IMPACT);  // without a device it is still counted

  EXPECT_EQ(Haptics::Count(HapticType::MEDIUM_IMPACT), 2);
  EXPECT_EQ(Haptics::Count(HapticType::WARNING), 1);
  EXPECT_EQ(Haptics::Count(HapticType::LIGHT_IMPACT), 2);
  EXPECT_EQ(Haptics::Count(HapticType::HEAVY_IMPACT), 0);
  // 2 + 1 + 2 plays make 5, while `felt` holds 4 in the order played: the last one came without a
  // device.
  EXPECT_EQ(Haptics::TotalCount(), 5);
  EXPECT_EQ(felt, (std::vector<HapticType>{HapticType::MEDIUM_IMPACT, HapticType::MEDIUM_IMPACT, HapticType::WARNING,
                                           HapticType::LIGHT_IMPACT}));
}

TEST_F(HapticsTest, ANewEngineStartsCountingAgain) {
  Haptics::Play(HapticType::WARNING);
  {
    // Counts belong to the engine: `other` starts at 0 while it lives, and its end brings back the
    // fixture's count of 1.
    engine::Engine other;
    EXPECT_EQ(Haptics::Count(HapticType::WARNING), 0);
  }
  EXPECT_EQ(Haptics::Count(HapticType::WARNING), 1);
}

}  // namespace
