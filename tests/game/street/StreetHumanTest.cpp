// Pedestrians: the walk that starts when the runner comes near during a run, the idle pose by
// the good in the hand, and the magnet's pull.
#include "game/street/StreetHuman.h"

#include "game/street/StreetFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::StuffType;

class StreetHumanTest : public street_testing::StreetTest {
 protected:
  game::StreetHuman* Walker(Vec3 pos) {
    game::StreetHuman* human = MakePedestrian(pos);
    human->isMove = true;
    return human;
  }
};

TEST_F(StreetHumanTest, AMovingPedestrianWalksOnceTheRunnerIsWithinTwoHundredUnits) {
  // Beside the runner's lane, so it does not run into them.
  game::StreetHuman* near = Walker({20, 0, 150});
  game::StreetHuman* far = Walker({20, 0, 250});
  StepSeconds(0.5f);
  EXPECT_FALSE(near->IsWalking()) << "nobody walks in the lobby";
  Run();
  // The next check, at most 100 ms later.
  Step(7);
  EXPECT_TRUE(near->IsWalking());
  EXPECT_EQ(near->anim->LastTrigger(), "Walk");
  EXPECT_FALSE(far->IsWalking());
  // At 60 units a second the runner is within 200 of the far one after a little over 0.8 s.
  StepSeconds(1.0f);
  EXPECT_TRUE(far->IsWalking());
  // Along its own forward axis, 12 units a second on average.
  StepSeconds(17.0f);
  EXPECT_FALSE(near->IsWalking());
  EXPECT_NEAR(near->transform().GetPosition().z, 350.0f, 1e-2f);
}

TEST_F(StreetHumanTest, NobodyStartsWalkingOnceTheRunHasEnded) {
  game::StreetHuman* human = Walker({20, 0, 50});
  Game().GameDeath();
  StepSeconds(0.5f);
  EXPECT_FALSE(human->IsWalking());
}

TEST_F(StreetHumanTest, ARobbedWalkerStopsAndIsPulledFiveUnitsTowardsTheRunnerByTheMagnet) {
  game::StreetHuman* human = Walker({20, 0, 100});
  Run();
  Step(2);
  ASSERT_TRUE(human->IsWalking());
  human->StealStuff(true);
  EXPECT_FALSE(human->IsWalking());
  Vec3 from = human->transform().GetPosition();
  Vec3 towards = RunnerPos() - from;
  towards.y = 0.0f;
  StepSeconds(0.6f);
  EXPECT_TRUE(engine::Approximately(human->transform().GetPosition(), from + engine::Normalize(towards) * 5.0f, 1e-2f));
  EXPECT_EQ(human->anim->LastTrigger(), "Pull");
  EXPECT_EQ(Game().GetStuffList().size(), 1u);
  human->StealStuff(true);
  EXPECT_EQ(Game().GetStuffList().size(), 1u) << "robbed once";
}

TEST_F(StreetHumanTest, PedestriansHoldingAPhoneOrGoldIdleWithTheirOwnPose) {
  struct Case {
    StuffType type;
    int idle;
  };
  const Case cases[] = {{StuffType::PHONE, 1}, {StuffType::GOLD, 1}, {StuffType::BAG, 0}, {StuffType::BASKET, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.type));
    game::StreetHuman* human = MakePedestrian({0, 0, 80}, c.type);
    Step(1);
    EXPECT_EQ(human->anim->GetInteger("Idle"), c.idle);
  }
}

}  // namespace
