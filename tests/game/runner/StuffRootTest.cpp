// The carried tower: the flight of a taken good, goods taken while others are in the air, the
// bag's height, the fall after the bottom good is sold, the lean while steering and the
// carrying pose.
#include "game/runner/StuffRoot.h"

#include "game/services/Util.h"
#include "game/support/StealingTest.h"
#include "platform/motion/Ease.h"
#include "platform/render/Animator.h"

#include <gtest/gtest.h>

namespace {

using game::Stuff;
using game::StuffType;

// Goods enter the tower through AddStuff or Steal, frames are stepped by hand, and world positions
// are compared with values built from the stack base and the goods' sizes. A good first flies,
// then the placement takes it over; later each good follows the one below it through its bottom
// link. Start values are read before the call that changes them, since adding or removing a good
// alters parents, links and targets at once.
class StuffRootTest : public game_testing::StealingTest {
 protected:
  game::StuffRoot& Root() { return *Player().GetStuffRoot(); }
  // A good's position is its centre, so it rests half its height above the base: a good 2 high
  // sits 1 above it.
  engine::Vec3 BaseFor(const Stuff& s) { return Root().GetStackBase() + engine::Vec3{0, 0.5f * s.GetSize().y, 0}; }
  static engine::Vec3 Pos(const Stuff& s) { return s.transform().GetPosition(); }
};

TEST_F(StuffRootTest, TheFirstGoodFliesInATwelveUnitArcOntoTheBaseBehindTheRunnerAndRidesThere) {
  StartGame();
  Stuff& good = MakeStuff(StuffType::PHONE, {4, 2, 20});
  engine::Vec3 start = Pos(good);
  engine::Vec3 turnFrom = good.transform().GetLocalEulerAngles();
  Game().AddStuff(good);
  EXPECT_EQ(good.transform().GetParent(), &Root().transform());
  EXPECT_TRUE(good.IsAnimate());
  // In the lobby the runner faces the camera, so "behind" it is +z here: the base is taken in
  // the runner's own axes.
  EXPECT_TRUE(
      engine::Approximately(Root().GetStackBase(), Player().transform().GetPosition() + engine::Vec3{0, 3.4f, 1}));
  engine::Vec3 end = BaseFor(good);

  // The flight lasts 0.55 s, so this single frame lands exactly on its midpoint.
  Step(1, 0.275f);
  EXPECT_TRUE(engine::Approximately(Pos(good), game::Util::CalcJumpPos(0.5f, start, end, 12.0f), 1e-3f));
  // The arc's height is checked again without CalcJumpPos, so an error inside that helper cannot
  // hide in both sides of the comparison.
  EXPECT_NEAR(Pos(good).y, 0.5f * (start.y + end.y) + 12.0f, 1e-3f);
  EXPECT_TRUE(good.IsAnimate()) << "the placement leaves a flying good alone";
  // The turn takes 0.75 s with the default curve, each angle straight to its 0-to-360 target
  // (the phone's roll of -10 is turned the long way, to 350).
  engine::Vec3 turnTo = good.GetStackRotation().EulerAngles();
  engine::Quat turned =
      engine::Quat::Euler(engine::Lerp(turnFrom, turnTo, engine::EaseValue(engine::kDefaultEase, 0.275f / 0.75f)));
  // Two turned axes fix an orientation completely, and comparing them avoids the sign question of
  // quaternions, where q and -q are the same rotation.
  EXPECT_TRUE(engine::Approximately(good.transform().GetRotation() * engine::Vec3::Forward(),
                                    turned * engine::Vec3::Forward(), 1e-3f));
  EXPECT_TRUE(
      engine::Approximately(good.transform().GetRotation() * engine::Vec3::Up(), turned * engine::Vec3::Up(), 1e-3f));

  // The flight is over at 0.55 s, but the turn has 0.2 s left, so only the position is final here.
  Step(1, 0.275f);
  EXPECT_TRUE(engine::Approximately(Pos(good), end, 1e-3f));
  EXPECT_FALSE(good.IsAnimate());

  // 0.8 s have now passed, beyond the 0.75 s turn. The expected orientation now includes the
  // runner's own rotation, which the check in mid-turn leaves out.
  Step(1, 0.25f);
  engine::Quat expected = Player().transform().GetRotation() * good.GetStackRotation();
  EXPECT_TRUE(engine::Approximately(good.transform().GetRotation() * engine::Vec3::Forward(),
                                    expected * engine::Vec3::Forward(), 1e-3f));
  EXPECT_TRUE(
      engine::Approximately(good.transform().GetRotation() * engine::Vec3::Up(), expected * engine::Vec3::Up(), 1e-3f));
  EXPECT_TRUE(engine::Approximately(Pos(good), end, 1e-3f));
}

TEST_F(StuffRootTest, AGoodTakenWhileTheOneBelowIsInTheAirLandsOnTopOfIt) {
  StartGame();
  Stuff& first = Steal(StuffType::GOLD);
  // 0.2 s is well short of the 0.55 s flight, so the first good is still in the air when the
  // second is linked to it.
  Step(1, 0.2f);
  Stuff& second = MakeStuff(StuffType::NOTEBOOK, {-6, 1, 25});
  Game().AddStuff(second);
  EXPECT_EQ(second.GetBottomStuff(), &first);
  Land();
  // Centres lie half of each height apart: goods 2 and 1 high give 1 + 0.5 = 1.5.
  engine::Vec3 onTop = Pos(first) + engine::Vec3{0, 0.5f * first.GetSize().y + 0.5f * second.GetSize().y, 0};
  EXPECT_TRUE(engine::Approximately(Pos(second), onTop, 1e-3f));
  EXPECT_TRUE(engine::Approximately(Pos(first), BaseFor(first), 1e-3f));
}

TEST_F(StuffRootTest, ABagTakesSixtyFivePercentOfItsMeasuredHeight) {
  StartGame();
  Stuff& measured = MakeStuff(StuffType::BAG);
  Stuff& bag = Steal(StuffType::BAG);
  Stuff& phone = Steal(StuffType::PHONE);
  // Renderer bounds are aligned to the world's axes and change with rotation, so the loose copy
  // must stand as it would on the stack before it is measured.
  measured.transform().SetRotation(measured.GetStackRotation());
  engine::Vec3 bounds = measured.GetMeshRenderer()->GetBounds().size;
  // The factor applies to all three axes: bounds of 2 by 4 by 2 give a size of 1.3 by 2.6 by 1.3.
  EXPECT_TRUE(engine::Approximately(bag.GetSize(), bounds * 0.65f, 1e-3f));
  Stuff& phoneMeasured = MakeStuff(StuffType::PHONE);
  phoneMeasured.transform().SetRotation(phoneMeasured.GetStackRotation());
  EXPECT_TRUE(engine::Approximately(phone.GetSize(), phoneMeasured.GetMeshRenderer()->GetBounds().size, 1e-3f));
}

TEST_F(StuffRootTest, SellingTheBottomGoodSetsTheNextOnTheBaseAndTheRestFallHalfTheirDropPerFrame) {
  StartGame();
  Stuff& a = Steal(StuffType::PHONE);
  Stuff& b = Steal(StuffType::NOTEBOOK);
  Stuff& c = Steal(StuffType::GOLD);
  Land();
  engine::Vec3 cBefore = Pos(c);
  auto removed = Game().RemoveStuff(true);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].Get(), &a);
  EXPECT_EQ(a.transform().GetParent(), &Game().GetStageObject()->transform());
  EXPECT_EQ(b.GetBottomStuff(), nullptr);
  EXPECT_EQ(c.GetBottomStuff(), &b);

  Step();
  EXPECT_TRUE(engine::Approximately(Pos(b), BaseFor(b), 1e-4f)) << "the new bottom good is set on the base at once";
  float straightY = c.GetStraitPos().y;
  // With c at 10 and its new place at 6, the first frame brings it to 8. The delta is target minus
  // position, here -2, and the next frame halves it to -1.
  EXPECT_NEAR(Pos(c).y, 0.5f * (cBefore.y + straightY), 1e-3f);
  EXPECT_NEAR(c.GetDeltaPos().y, 0.5f * (straightY - cBefore.y), 1e-3f);
  float gap = c.GetDeltaPos().y;
  Step();
  EXPECT_NEAR(c.GetDeltaPos().y, 0.5f * gap, 1e-3f);
  EXPECT_TRUE(Player().GetAnimator()->GetBool("Hold"));

  // Only two goods are left, so asking for five empties the tower.
  Game().RemoveStuff(true, 5);
  EXPECT_FALSE(Player().GetAnimator()->GetBool("Hold")) << "nothing left to carry";
  Steal(StuffType::POPIT);
  EXPECT_TRUE(Player().GetAnimator()->GetBool("Hold"));
}

TEST_F(StuffRootTest, WhileSteeringAlongZTheTowerKeepsItsZAndLagsHalfTheSideGapPerFrame) {
  StartGame();
  Game().GameStart();
  Steal(StuffType::GOLD);
  Stuff& top = Steal(StuffType::NOTEBOOK);
  Land();
  // The checks below take x as the sideways axis, which holds only while the runner faces along z.
  ASSERT_NEAR(std::fabs((Player().transform().GetRotation() * engine::Vec3::Forward()).z), 1.0f, 1e-4f);
  float xBefore = Pos(top).x;
  Player().transform().SetLocalPosition({6, 0, 0});
  Step();
  EXPECT_NEAR(top.GetDeltaPos().z, 0.0f, 1e-3f) << "along the running direction it jumps onto the good below";
  EXPECT_NEAR(top.GetStraitPos().x - xBefore, 6.0f, 1e-3f);
  // The bottom good follows the base at once, so the top's target moves the full 6. The top closes
  // half the gap per frame, leaving 3, then 1.5.
  EXPECT_NEAR(top.GetDeltaPos().x, 3.0f, 1e-3f);
  Step();
  EXPECT_NEAR(top.GetDeltaPos().x, 1.5f, 1e-3f);
}

}  // namespace
