// The merge groups of a small stage made of the game's goods and pickups: the greedy grouping
// with its 15-unit boundary, boosts joining goods or standing alone, the other pickups left
// out, the boxes, and the order from the start of the path.
#include "game/ending/StageHelper.h"

#include "game/support/GameTest.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec3;
using game::StageHelper;

class StageHelperTest : public game_testing::GameTest {
 protected:
  StageHelperTest() {
    UseGameAssets();
    root = scene().CreateObject("Stage");
    helper = root->AddComponent<StageHelper>();
  }
  void Place(const std::string& path, Vec3 at) {
    engine::GameObject* copy = engine::Resources::Get<engine::Prefab>(path)->Instantiate(&root->transform());
    copy->transform().SetPosition(at);
  }
  void Good(Vec3 at) { Place("Prefabs/Stuff", at); }

  engine::GameObject* root = nullptr;
  StageHelper* helper = nullptr;
};

TEST_F(StageHelperTest, UneditedRatiosAreOneAndAnEmptyStageHasNoGroups) {
  EXPECT_FLOAT_EQ(helper->GetIncomeRatio(), 1.0f);
  EXPECT_FLOAT_EQ(helper->GetStarRatio(), 1.0f);
  root->transform().SetPosition({3, 0, 4});
  helper->CalculateMergeGroup();
  EXPECT_TRUE(helper->mergeGroups.empty());
  EXPECT_EQ(helper->zeroPoint, (Vec3{3, 0, 4})) << "set all the same";
}

TEST_F(StageHelperTest, MembersWithinFifteenUnitsJoinTheFirstCloseGroupAndChainsStayOneGroup) {
  Good({0, 0, 100});
  Good({0, 0, 115});      // exactly 15 from the first: joins it
  Good({0, 0, 130.01f});  // 15.01 from the second: a new group
  Good({0, 0, 200});
  Good({0, 0, 210});  // chained to the one at 200
  Good({0, 0, 222});
  helper->CalculateMergeGroup();
  ASSERT_EQ(helper->mergeGroups.size(), 3u);
  EXPECT_EQ(helper->mergeGroups[0].Stuffs.size(), 2u);
  EXPECT_EQ(helper->mergeGroups[1].Stuffs.size(), 1u);
  EXPECT_EQ(helper->mergeGroups[2].Stuffs.size(), 3u);
  // Cubes of side 15 around each member.
  const engine::Bounds& chain = helper->mergeGroups[2].Bounds;
  EXPECT_NEAR(chain.Min().z, 192.5f, 0.01f);
  EXPECT_NEAR(chain.Max().z, 229.5f, 0.01f);
  EXPECT_NEAR(chain.size.x, 15.0f, 0.01f);
}

TEST_F(StageHelperTest, BoostsJoinNearGoodsOrStandAloneAndOtherPickupsAreNeverGrouped) {
  Good({0, 0, 50});
  Place("Prefabs/Street/Boost", {0, 0, 60});
  Place("Prefabs/Street/Boost", {0, 0, 20});
  Place("Prefabs/Street/Jump", {0, 0, 52});
  Place("Prefabs/Street/Magnet", {0, 0, 300});
  helper->CalculateMergeGroup();
  ASSERT_EQ(helper->mergeGroups.size(), 2u);
  // Ordered by distance from the start (the stage's own position here): the lone boost first.
  const StageHelper::MergeGroup& lone = helper->mergeGroups[0];
  EXPECT_TRUE(lone.Stuffs.empty());
  ASSERT_EQ(lone.Boosts.size(), 1u);
  EXPECT_EQ(lone.Bounds.center, (Vec3{0, 0, 20}));
  EXPECT_EQ(lone.Bounds.size, (Vec3{15, 15, 15}));
  const StageHelper::MergeGroup& mixed = helper->mergeGroups[1];
  EXPECT_EQ(mixed.Stuffs.size(), 1u);
  EXPECT_EQ(mixed.Boosts.size(), 1u);
  EXPECT_NEAR(mixed.Bounds.Min().z, 42.5f, 0.01f);
  EXPECT_NEAR(mixed.Bounds.Max().z, 67.5f, 0.01f);
}

}  // namespace
