// Pickups: the jump arc, the bonus line layout and its generation, the magnet's bob and what a
// use leaves behind.
#include "game/street/StreetItem.h"

#include <gtest/gtest.h>

#include "game/services/Util.h"
#include "game/street/StreetFixture.h"

namespace {

using engine::Vec3;
using game::StreetItemType;

class StreetItemTest : public street_testing::StreetTest {
 protected:
  void TearDown() override { game::Util::SetEditing(false); }

  game::StreetItem* Pad() {
    game::StreetItem* pad = MakeItem({0, 0, 0}, StreetItemType::JUMP);
    pad->jumpHeight = 20.0f;
    pad->jumpDuration = 1.3f;
    pad->jumpBonusMatchStar = 2;
    return pad;
  }
};

TEST_F(StreetItemTest, AJumpLiftsOnlyTheHeightAlongTheArcAndPeaksHalfwayThrough) {
  game::StreetItem* pad = Pad();
  engine::Transform& runner = scene().CreateObject("Runner")->transform();
  runner.SetPosition({3, 1, 7});
  pad->JumpInit(runner);
  EXPECT_TRUE(engine::Approximately(pad->jumpEndPos, Vec3{3, 1, 7 + 84 * 1.3f}, 1e-3f));
  Step(1, 0.65f);
  EXPECT_NEAR(runner.GetPosition().y, 21.0f, 1e-3f);
  EXPECT_EQ(runner.GetPosition().z, 7.0f) << "the path root carries it on, not the jump";
  Step(1, 0.65f);
  EXPECT_NEAR(runner.GetPosition().y, 1.0f, 1e-3f);
}

TEST_F(StreetItemTest, TheBonusLineIsLaidAlongTheArcForTheMatchingSpeedOnlyWithSevenPickups) {
  game::StreetItem* pad = Pad();
  pad->jumpBonusX = 6.0f;
  game::Util::SetEditing(true);
  pad->JumpBonusObjectGenerate();
  ASSERT_EQ(pad->jumpBonusStuff.size(), 7u);
  EXPECT_TRUE(engine::Approximately(pad->GetBonusLineEnd(), {6, 0, 109.2f}, 1e-3f));
  for (int i = 0; i < 7; ++i) {
    float t = 0.1f + static_cast<float>(i) * 0.13333334f;
    Vec3 expected = game::Util::CalcJumpPos(t, {0, 0, 0}, {6, 0, 109.2f}, 20.0f);
    EXPECT_TRUE(
        engine::Approximately(pad->jumpBonusStuff[static_cast<size_t>(i)]->transform().GetPosition(), expected, 1e-3f))
        << i;
    EXPECT_NE(pad->jumpBonusStuff[static_cast<size_t>(i)]->GetComponent<game::StreetItem>(), nullptr);
  }
  // A list edited by hand is left alone.
  engine::Vec3 before = pad->jumpBonusStuff[0]->transform().GetPosition();
  pad->jumpBonusStuff.pop_back();
  pad->jumpHeight = 40.0f;
  pad->OnValidate();
  EXPECT_EQ(pad->jumpBonusStuff[0]->transform().GetPosition(), before);
}

TEST_F(StreetItemTest, AMagnetBobsWhileItWaitsAndShrinksAwayOnceUsedWhileABoostPadStays) {
  game::StreetItem* magnet = MakeItem({0, 3, 60}, StreetItemType::MAGNET);
  game::StreetItem* boost = MakeItem({0, 3, 80}, StreetItemType::BOOST);
  // The bob starts in the first frame: half a second later it is at the top.
  Step(2, 0.25f);
  EXPECT_NEAR(magnet->transform().GetPosition().y, 5.0f, 1e-3f);
  Step(1, 0.5f);
  EXPECT_NEAR(magnet->transform().GetPosition().y, 3.0f, 1e-3f);
  magnet->Use();
  boost->Use();
  Step(1, 0.3f);
  EXPECT_EQ(magnet->transform().GetLocalScale(), Vec3::Zero());
  EXPECT_EQ(boost->transform().GetLocalScale(), Vec3::One());
  EXPECT_TRUE(magnet->IsUse());
  EXPECT_TRUE(boost->IsUse());
}

}  // namespace
