// The runner's model moves: legs and arms swing while he runs, and a crash with nothing to lose
// throws him off his feet onto the street instead of leaving him standing.
#include "game/flow/GameManager.h"
#include "game/support/StealingTest.h"
#include "platform/render/Animator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class RunnerMotionTest : public game_testing::StealingTest {
 protected:
  engine::Transform& Part(const char* path) { return *Player().transform().Find(path); }
};

TEST_F(RunnerMotionTest, HisLegsSwingWhileHeRunsAndACrashTumblesHimOntoTheStreet) {
  StartGame();
  ClearStreetContent();
  Game().GameStart();
  Step(3);
  ASSERT_NE(Player().transform().Find("Body/LegL"), nullptr);
  float lowest = 1.0f;
  float highest = -1.0f;
  for (int frame = 0; frame < 24; ++frame) {  // one stride and more
    Step(1);
    float swing = (Part("Body/LegL").GetLocalRotation() * engine::Vec3::Down()).z;
    lowest = std::fmin(lowest, swing);
    highest = std::fmax(highest, swing);
  }
  EXPECT_LT(lowest, -0.3f) << "the leg swings back";
  EXPECT_GT(highest, 0.3f) << "and forward";

  engine::Transform& head = Part("Body/Head");
  EXPECT_GT(head.GetPosition().y - Player().transform().GetPosition().y, 4.0f) << "upright while running";
  Player().GetAnimator()->SetTrigger("Death");
  Step(48);
  EXPECT_LT(head.GetPosition().y - Player().transform().GetPosition().y, 2.5f) << "lying on the street";
}

}  // namespace
