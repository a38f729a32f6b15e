// The police formation's side offset while the runner passes a left-side sell area.
#include "game/street/StreetFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

// Checks how the sell offset slides sideways as the runner enters and leaves the police box of a
// left-side sell area. LeftArea starts a run on stage 3 and moves the boxes away; each test then
// puts the first box round the runner, later moves it far behind, and reads the x offset between
// frames of 0.05 s. A slide takes half a second, so ten frames complete one.
class SellAreaOffsetTest : public street_testing::StreetTest {
 protected:
  // Stage 3 carries left-side sell areas; the first one's police box is moved onto the runner,
  // the others' boxes far out of its way.
  game::StreetSellArea& LeftArea() {
    Game().LoadStage(3, false);
    ClearStage();
    Run();
    for (const auto& other : Game().GetStageLeftSellAreas()) {
      other->policeBounds.center = RunnerPos() + Vec3{0, 0, -5000};
    }
    game::StreetSellArea& area = *Game().GetStageLeftSellAreas().front();
    area.transform().SetRotation(engine::Quat::Identity());
    return area;
  }
  void Frames(int n) { Step(n, 0.05f); }
  float OffsetX() { return Game().GetSellOffset().x; }
};

TEST_F(SellAreaOffsetTest, InsideALeftAreasBoxTheFormationSlidesLeftByItsWidthAndBackOnLeaving) {
  game::StreetSellArea& area = LeftArea();
  // The box reaches from 100 behind the runner to 300 ahead, so the runner stays inside while the
  // frames pass.
  area.policeBounds = engine::Bounds(RunnerPos() + Vec3{0, 0, 100}, {30, 20, 400});
  Frames(1);
  EXPECT_NEAR(OffsetX(), -3.0f, 1e-3f) << "a linear slide of 30 over half a second";
  Frames(9);
  EXPECT_NEAR(OffsetX(), -30.0f, 1e-3f);
  Frames(4);
  EXPECT_NEAR(OffsetX(), -30.0f, 1e-3f) << "it stays while the runner is inside";

  area.policeBounds.center = RunnerPos() + Vec3{0, 0, -1000};
  Frames(10);
  EXPECT_NEAR(OffsetX(), 0.0f, 1e-3f);
}

TEST_F(SellAreaOffsetTest, LeavingDuringASlideReversesItFromWhereItIs) {
  game::StreetSellArea& area = LeftArea();
  area.policeBounds = engine::Bounds(RunnerPos() + Vec3{0, 0, 100}, {30, 20, 400});
  // Four frames are 0.2 s of the 0.5 s slide: 30 * 0.4 = 12.
  Frames(4);
  EXPECT_NEAR(OffsetX(), -12.0f, 1e-3f);
  area.policeBounds.center = RunnerPos() + Vec3{0, 0, -1000};
  Frames(5);
  EXPECT_NEAR(OffsetX(), -6.0f, 1e-3f) << "back from -12 to 0 over half a second";
  Frames(5);
  EXPECT_NEAR(OffsetX(), 0.0f, 1e-3f);
}

TEST_F(SellAreaOffsetTest, OutsideTheRunTheOffsetIsKept) {
  game::StreetSellArea& area = LeftArea();
  area.policeBounds = engine::Bounds(RunnerPos() + Vec3{0, 0, 100}, {30, 20, 400});
  Frames(10);
  Game().GameDeath();
  // The box is moved only after the run has ended; during a run these ten frames would bring the
  // offset back to 0.
  area.policeBounds.center = RunnerPos() + Vec3{0, 0, -1000};
  Frames(10);
  EXPECT_NEAR(OffsetX(), -30.0f, 1e-3f);
}

}  // namespace
