// The police lanes: which lane and row a vehicle takes, what the runner's position changes, the
// formation's forward reach, and a setting without lanes.
#include "game/police/StageSetting.h"

#include "game/support/GameTest.h"
#include "platform/data/Resources.h"

#include <gtest/gtest.h>

namespace {

using game::StageSetting;

class StageSettingTest : public game_testing::GameTest {
 protected:
  StageSettingTest() {
    setting.carRenderer.SetPath("Prefabs/Test Car");  // its first renderer is 4 units long
    setting.heliRenderer.SetPath("Prefabs/Test Car");
    setting.carLines = {{-10, 5, 0}, {10, 5, 0}, {0, -8, 0}};
    setting.heliLines = {{0, 2, 20}};
  }
  StageSetting setting;
};

TEST_F(StageSettingTest, VehiclesFillTheLanesInOrderAndEachRowStandsOneAndAHalfLengthsBack) {
  EXPECT_EQ(setting.GetCarBound().size, (engine::Vec3{2, 1, 4}));
  struct Case {
    int index;
    engine::Vec3 place;
  };
  const Case cases[] = {{0, {-10, 0, 105}}, {1, {10, 0, 105}}, {2, {0, 0, 92}}, {3, {-10, 0, 99}}, {7, {10, 0, 93}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_TRUE(engine::Approximately(setting.GetCarPos(c.index, {0, 0, 100}), c.place));
    EXPECT_TRUE(engine::Approximately(setting.GetCarPos(c.index, {13, 7, 100}), c.place))
        << "only z of the runner counts";
  }
  EXPECT_TRUE(engine::Approximately(setting.GetHelicopterPos(2, {0, 0, 0}), {0, 20, 2 - 12}));
}

TEST_F(StageSettingTest, TheFormationReachIsTheFurthestLaneOffsetPlusItsLengthAndNeverBelowZero) {
  EXPECT_FLOAT_EQ(setting.GetMaxOffsetZ(), 9.0f);
  setting.carLines = {{0, -10, 0}, {0, -5, 0}};
  setting.heliLines = {{0, -4.5f, 0}};
  EXPECT_FLOAT_EQ(setting.GetMaxOffsetZ(), 0.0f);
}

// Broken data must not crash the run: the vehicle keeps to the runner's row.
TEST_F(StageSettingTest, AKindWithoutLanesKeepsItsVehiclesOnTheRunnersRow) {
  setting.carLines.clear();
  EXPECT_EQ(setting.GetCarPos(4, {3, 0, 50}), (engine::Vec3{0, 0, 50}));
}

TEST_F(StageSettingTest, TheShippedSettingLoadsWithLanesForBothKinds) {
  UseGameAssets();
  const auto* shipped = engine::Resources::Get<StageSetting>("Stage/Stage Setting");
  ASSERT_NE(shipped, nullptr);
  EXPECT_FALSE(shipped->carLines.empty());
  EXPECT_FALSE(shipped->heliLines.empty());
  EXPECT_GT(shipped->GetCarBound().size.z, 0.0f);
  EXPECT_GT(shipped->GetHelicopterBound().size.z, 0.0f);
  // Cars stay off the runner's side range and out of each other's way on a 40-unit street.
  for (int i = 0; i < 9; ++i) {
    for (int j = i + 1; j < 9; ++j) {
      EXPECT_GT(engine::Distance(shipped->GetCarPos(i, {}), shipped->GetCarPos(j, {})), shipped->GetCarBound().size.x)
          << i << " and " << j;
    }
  }
}

}  // namespace
