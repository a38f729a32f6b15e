// The straight-line navigation agent: it speeds up to its speed, arrives without overshooting,
// stops short by its stopping distance, turns towards where it goes, and obeys stop, reset and
// warp.
#include "platform/motion/NavMeshAgent.h"

#include "platform/core/GameObject.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::NavMeshAgent;
using engine::Vec3;

// Drives one agent with fixed 0.1 s frames and compares its position, velocity and heading with
// hand-computed values. With the fixture's settings a frame can add 50 * 0.1 = 5 units/s of speed
// and 90 * 0.1 = 9 degrees of turn, and at full speed covers 1 unit. A destination only takes
// effect through the following Step calls, since the movement happens in the frame update.
constexpr float kFrame = 0.1f;

class NavMeshAgentTest : public testing_support::EngineTest {
 protected:
  NavMeshAgentTest() {
    agent = scene().CreateObject("Police")->AddComponent<NavMeshAgent>();
    agent->speed = 10.0f;
    agent->acceleration = 50.0f;
    agent->angularSpeed = 90.0f;
  }

  Vec3 Position() const { return agent->transform().GetPosition(); }

  NavMeshAgent* agent = nullptr;
};

TEST_F(NavMeshAgentTest, AcceleratesUpToItsSpeed) {
  agent->SetDestination({0, 0, 1000});
  const float expectedSpeed[] = {5, 10, 10, 10};
  for (float speed : expectedSpeed) {
    Step(1, kFrame);
    EXPECT_NEAR(Length(agent->GetVelocity()), speed, 1e-3f);
  }
  // The speed is raised before the move, so the first frame already covers 5 * 0.1 = 0.5 units and
  // the later ones 1 unit each.
  EXPECT_NEAR(Position().z, 0.5f + 1.0f + 1.0f + 1.0f, 1e-3f);
  EXPECT_NEAR(Position().x, 0.0f, 1e-5f);
}

TEST_F(NavMeshAgentTest, ArrivesWithoutOvershootingAndStopsShortByTheStoppingDistance) {
  // The last case has no acceleration at all and must still arrive, so a zero there cannot leave
  // the agent standing.
  const struct {
    float stoppingDistance;
    bool autoBraking;
    float acceleration;
  } cases[] = {{0.0f, true, 50.0f}, {2.0f, true, 50.0f}, {0.0f, false, 50.0f}, {1.5f, false, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stop " << c.stoppingDistance << " braking " << c.autoBraking);
    // Warp also drops the path and the velocity, so no case inherits movement from the one before
    // it.
    agent->Warp({0, 0, 0});
    agent->stoppingDistance = c.stoppingDistance;
    agent->autoBraking = c.autoBraking;
    agent->acceleration = c.acceleration;
    agent->SetDestination({3, 0, 4});  // 5 units away
    float closest = 5.0f;
    for (int frame = 0; frame < 50; ++frame) {
      Step(1, kFrame);
      float left = Distance(Position(), {3, 0, 4});
      EXPECT_LE(left, closest + 1e-4f) << "never backs off";
      EXPECT_GE(left, c.stoppingDistance - 1e-4f) << "never goes closer than the stopping distance";
      // Lowering the bound every frame turns the first check into one against the previous frame,
      // so even a brief step back fails.
      closest = left;
    }
    EXPECT_NEAR(closest, c.stoppingDistance, 1e-3f);
    EXPECT_EQ(agent->GetVelocity(), Vec3::Zero());
    // On the straight line to the destination.
    EXPECT_NEAR(Position().x * 4.0f, Position().z * 3.0f, 1e-3f);
  }
}

TEST_F(NavMeshAgentTest, BrakingSlowsItBeforeTheDestination) {
  agent->SetDestination({0, 0, 10});
  Step(10, kFrame);
  float cruising = Length(agent->GetVelocity());
  // Unbraked, the first ten frames would cover 0.5 + 9 * 1 = 9.5 of the 10 units, so the second
  // sample falls on the last stretch. Only a lower speed is asked for, not an exact braking curve.
  Step(3, kFrame);
  EXPECT_LT(Length(agent->GetVelocity()), cruising);
  Step(30, kFrame);
  EXPECT_NEAR(Position().z, 10.0f, 1e-3f);
}

TEST_F(NavMeshAgentTest, TurnsTowardsItsWayAtItsAngularSpeed) {
  agent->SetDestination({100, 0, 0});  // due right: 90 degrees from facing forward
  Step(1, kFrame);
  EXPECT_NEAR(agent->transform().GetEulerAngles().y, 9.0f, 1e-2f);
  // Twenty more frames allow 180 degrees of turn, far beyond the 81 left, so the heading must
  // settle at 90 and not swing past it.
  Step(20, kFrame);
  EXPECT_NEAR(agent->transform().GetEulerAngles().y, 90.0f, 1e-2f);
  agent->SetDestination({0, 0, 0});  // back left: the short way round is through 0
  Step(1, kFrame);
  EXPECT_NEAR(agent->transform().GetEulerAngles().y, 99.0f, 1e-2f);
}

TEST_F(NavMeshAgentTest, StopResetAndWarp) {
  agent->SetDestination({0, 0, 100});
  Step(5, kFrame);
  Vec3 at = Position();
  // Stopping keeps the path but discards the speed: after the release the first frame gives 5
  // units/s, not the 10 reached before.
  agent->isStopped = true;
  Step(5, kFrame);
  EXPECT_EQ(Position(), at);
  EXPECT_TRUE(agent->HasPath());
  agent->isStopped = false;
  Step(1, kFrame);
  EXPECT_NEAR(Length(agent->GetVelocity()), 5.0f, 1e-3f) << "starts again from standing";

  agent->ResetPath();
  EXPECT_FALSE(agent->HasPath());
  at = Position();
  Step(5, kFrame);
  EXPECT_EQ(Position(), at);

  agent->SetDestination({0, 0, 100});
  Step(3, kFrame);
  EXPECT_TRUE(agent->Warp({-50, 2, 7}));
  EXPECT_EQ(Position(), Vec3(-50, 2, 7));
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(agent->GetVelocity(), Vec3::Zero());
  // The extra frames would reveal any leftover path or velocity that still moved the agent away
  // from where it was put.
  Step(3, kFrame);
  EXPECT_EQ(Position(), Vec3(-50, 2, 7));
}

TEST_F(NavMeshAgentTest, GameTimeDrivesIt) {
  engine.GetClock().SetTimeScale(0.0f);
  agent->SetDestination({0, 0, 100});
  // A zero game delta gives neither speed nor distance, while the destination is kept for when
  // time runs again.
  Step(10, kFrame);
  EXPECT_EQ(Position(), Vec3::Zero());
  engine.GetClock().SetTimeScale(2.0f);
  Step(1, kFrame);
  EXPECT_NEAR(Position().z, 2.0f, 1e-3f) << "0.2 s of game time: 10 units/s after one 0.2 s speed-up";
}

}  // namespace
