// The runner on its path: distance per frame, the strict end of the path, heading-only turning
// of the runner and the camera, the lobby and run facings, the stage start and clean, the
// ground ray inside split areas, and the landing of a jump where the road climbs or drops.
#include "game/runner/PlayerUnit.h"

#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/services/ObjectPool.h"
#include "game/street/StreetItem.h"
#include "game/street/StreetSplitArea.h"
#include "game/support/GameTest.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Vec3;
using game::GameManager;
using game::GameState;
using game::PlayerUnit;
using ControlPoint = engine::PathCreator::ControlPoint;

class PlayerUnitTest : public game_testing::GameSceneTest {
 protected:
  void SetUp() override { StartGame(); }

  GameManager& Game() { return *GameManager::Instance; }
  PlayerUnit& Player() { return *Game().GetPlayerUnit(); }
  engine::Transform& PathRoot() { return *Player().GetPathRoot(); }

  // A path object in the scene through `points`.
  engine::PathCreator* MakePath(std::vector<ControlPoint> points) {
    auto* path = scene().CreateObject("Test Path")->AddComponent<engine::PathCreator>();
    path->SetControlPoints(std::move(points));
    return path;
  }
  engine::PathCreator* Straight(float length) { return MakePath({{{0, 0, 0}, {}, {}}, {{0, 0, length}, {}, {}}}); }
  // Climbs 40 units while turning right by 90 degrees.
  engine::PathCreator* ClimbingTurn() {
    return MakePath(
        {{{0, 0, 0}, {}, {0, 0, 60}}, {{100, 40, 150}, {-60, 0, 0}, {60, 0, 0}}, {{250, 40, 150}, {-60, 0, 0}, {}}});
  }
  // The stage start on `path` and the run started, with the game speed as the stage gives it.
  void Run(engine::PathCreator* path) {
    Player().Init(path);
    Game().GameStart();
  }
};

TEST_F(PlayerUnitTest, AdvancesByTheGameSpeedTimesTheFrameTimeAndHalfAgainWhileBoosted) {
  struct Case {
    float dt;
    bool boost;
    float moved;
  };
  const Case cases[] = {{0.5f, false, 30.0f}, {0.5f, true, 45.0f}, {0.25f, true, 22.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dt) + (c.boost ? " boosted" : ""));
    Run(Straight(1000));
    Player().isItemBoost = c.boost;
    Step(1, c.dt);
    EXPECT_FLOAT_EQ(Player().GetDistanceTravelled(), c.moved);
    EXPECT_TRUE(engine::Approximately(PathRoot().GetPosition(), Vec3{0, 0, c.moved}, 1e-3f));
  }
}

TEST_F(PlayerUnitTest, StandsStillOutsideTheRunAndWhileTheGameIsFrozen) {
  Player().Init(Straight(1000));
  Step(10);
  EXPECT_EQ(Player().GetDistanceTravelled(), 0.0f);
  Game().GameStart();
  engine::Time::SetTimeScale(0.0f);
  Step(10);
  EXPECT_EQ(Player().GetDistanceTravelled(), 0.0f);
}

TEST_F(PlayerUnitTest, TheRunEndsOnlyOnceTheDistanceExceedsThePathLength) {
  engine::PathCreator* path = Straight(100);
  const float length = path->GetPath().GetLength();
  Run(path);
  Player().distanceTravelled = length - 30.0f;
  Step(1, 0.5f);
  EXPECT_EQ(Player().GetDistanceTravelled(), length);
  EXPECT_EQ(Game().GetState(), GameState::GAME);

  // The heading step still runs in the frame in which the run ends.
  engine::VirtualCamera* cam = game::CameraManager::Instance->GetCurrentVirtualCamera();
  cam->transform().SetEulerAngles({30, 77, 0});
  Step(1, 0.5f);
  EXPECT_EQ(Game().GetState(), GameState::ENDING);
  EXPECT_NEAR(cam->transform().GetEulerAngles().y, 0.0f, 1e-3f);
  const float ended = Player().GetDistanceTravelled();
  Step(5, 0.5f);
  EXPECT_EQ(Player().GetDistanceTravelled(), ended) << "the distance no longer grows once the run has ended";
}

TEST_F(PlayerUnitTest, RunnerAndCameraTakeOnlyThePathsHeading) {
  engine::PathCreator* path = ClimbingTurn();
  Run(path);
  engine::VirtualCamera* cam = game::CameraManager::Instance->GetCurrentVirtualCamera();
  cam->transform().SetEulerAngles({30, 0, 0});
  for (int i = 0; i < 4; ++i) {
    Step(1, 0.5f);
    SCOPED_TRACE(Player().GetDistanceTravelled());
    engine::Quat along = path->GetPath().GetRotationAtDistance(Player().GetDistanceTravelled(), Player().endOfPathRule);
    float heading = along.EulerAngles().y;
    Vec3 root = PathRoot().GetEulerAngles();
    Vec3 camera = cam->transform().GetEulerAngles();
    EXPECT_NEAR(engine::DeltaAngle(root.y, heading), 0.0f, 1e-2f);
    EXPECT_NEAR(engine::DeltaAngle(root.x, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(engine::DeltaAngle(root.z, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(engine::DeltaAngle(camera.x, 30.0f), 0.0f, 1e-2f);
    EXPECT_NEAR(engine::DeltaAngle(camera.y, heading), 0.0f, 1e-2f);
    EXPECT_NEAR(engine::DeltaAngle(camera.z, 0.0f), 0.0f, 1e-3f);
  }
  // The climb is real: the path tilts, the runner does not.
  EXPECT_GT(PathRoot().GetPosition().y, 1.0f);
}

TEST_F(PlayerUnitTest, FacesTheLobbyCameraAtTheStartAndTheRoadOnceRunning) {
  Player().Init(ClimbingTurn());
  Vec3 ahead = PathRoot().Forward();
  EXPECT_TRUE(engine::Approximately(Player().transform().Forward(), -ahead, 1e-4f));
  EXPECT_TRUE(Player().rb->IsKinematic());
  EXPECT_EQ(Player().GetAnimator()->LastTrigger(), "Idle");
  EXPECT_FALSE(Player().GetAnimator()->GetBool("Hold"));

  Game().GameStart();
  EXPECT_TRUE(engine::Approximately(Player().transform().Forward(), ahead, 1e-4f));
  EXPECT_FALSE(Player().rb->IsKinematic());
  EXPECT_EQ(Player().GetAnimator()->LastTrigger(), "Run");

  Game().GameEnd();
  EXPECT_TRUE(Player().rb->IsKinematic());
}

TEST_F(PlayerUnitTest, AStageStartPutsTheRunnerBackAtThePathStartWithNoEffects) {
  Run(Straight(1000));
  Step(20);
  Player().transform().SetLocalPosition({7, 0, 0});
  Player().isItemBoost = true;
  Player().isItemMagnet = true;
  Player().boostTrail->SetActive(true);
  Player().magnetTrigger->gameObject().SetActive(true);

  engine::PathCreator* turn = ClimbingTurn();
  Player().Init(turn);
  EXPECT_EQ(Player().transform().GetLocalPosition(), Vec3::Zero());
  EXPECT_EQ(Player().GetDistanceTravelled(), 0.0f);
  EXPECT_TRUE(engine::Approximately(PathRoot().GetPosition(), Vec3::Zero(), 1e-4f));
  EXPECT_FALSE(Player().IsItemBoost());
  EXPECT_FALSE(Player().IsItemMagnet());
  EXPECT_FALSE(Player().boostTrail->GetActiveSelf());
  EXPECT_FALSE(Player().magnetTrigger->gameObject().GetActiveSelf());
}

TEST_F(PlayerUnitTest, ClearingTheStageReturnsEveryPoliceUnitUnderThePoliceRoot) {
  game::ObjectPool& pool = *game::ObjectPool::Instance;
  for (const char* path : {"Prefabs/Police Car", "Prefabs/Police Helicopter", "Prefabs/Police Car"}) {
    pool.GetPool(path, Player().GetPoliceRoot());
  }
  ASSERT_EQ(Player().GetPoliceRoot()->GetChildCount(), 3);
  Player().Clear();
  EXPECT_EQ(Player().GetPoliceRoot()->GetChildCount(), 0);
  EXPECT_EQ(pool.IdleCount("Prefabs/Police Car"), 30u);
  EXPECT_EQ(pool.IdleCount("Prefabs/Police Helicopter"), 30u);
}

TEST_F(PlayerUnitTest, InsideASplitAreaTheRunnerKeepsToGroundWithinTheRaysReach) {
  struct Case {
    const char* name;
    float groundTop;  // relative to the street
    bool inSplitArea;
    float height;
  };
  const Case cases[] = {{"ground 10 below", -10, true, -10},
                        {"ground 25 above", 25, true, 25},
                        {"ground 69 below", -69, true, -69},
                        {"ground 75 below is out of reach", -75, true, 0},
                        {"ground 35 above is out of reach", 35, true, 0},
                        {"outside split areas nothing is touched", -10, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* ground = scene().CreateObject("Ground");
    ground->SetLayer(9);
    ground->transform().SetPosition({0, c.groundTop - 1.0f, 500});
    ground->AddComponent<engine::BoxCollider>()->SetSize({100, 2, 1000});
    auto* split = scene().CreateObject("Split")->AddComponent<game::StreetSplitArea>();
    Run(Straight(1000));
    Player().splitArea = c.inSplitArea ? split : nullptr;
    Step(2);
    EXPECT_NEAR(Player().transform().GetPosition().y, c.height, 1e-3f);
    engine::DestroyImmediate(ground);
    engine::DestroyImmediate(&split->gameObject());
    Player().splitArea = nullptr;
  }
}

}  // namespace

// A jump over a road that climbs or drops under the flight comes down on the street at the
// landing point, and the runner keeps to the road from there on.
TEST_F(PlayerUnitTest, AJumpLandsOnTheRoadWhereverItClimbsOrDropsUnderTheFlight) {
  struct Case {
    const char* name;
    float rise;  // over the 600 units of the path
  };
  const Case cases[] = {{"climbing", 60.0f}, {"dropping", -60.0f}, {"level", 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(MakePath({{{0, 0, 0}, {}, {}}, {{0, c.rise, 600}, {}, {}}}));
    auto* pad = scene().CreateObject("Pad")->AddComponent<game::StreetItem>();
    pad->itemType = game::StreetItemType::JUMP;
    pad->jumpHeight = 20.0f;
    Player().itemJumpTween = pad->JumpInit(Player().transform());
    const float startHeight = Player().transform().GetPosition().y;
    Step(39);  // 0.65 s: the top of the arc, above the street wherever it went
    EXPECT_GT(Player().transform().GetPosition().y - PathRoot().GetPosition().y, 15.0f);
    Step(40);  // past the 1.3 s of the flight
    EXPECT_NEAR(std::abs(PathRoot().GetPosition().y - startHeight), std::abs(c.rise) * 0.13f, 1.0f)
        << "the road's height under the flight moved by the slope";
    EXPECT_NEAR(Player().transform().GetPosition().y, PathRoot().GetPosition().y, 1e-3f) << "landed on the road";
    Step(120);
    EXPECT_NEAR(Player().transform().GetPosition().y, PathRoot().GetPosition().y, 1e-3f) << "follows it on";
    engine::DestroyImmediate(&pad->gameObject());
  }
}

// The finish walks the runner from where it is: a jump still in the air leaves it alone.
TEST_F(PlayerUnitTest, TheFinishTakesTheRunnerOutOfAJumpStillInTheAir) {
  Run(Straight(1000));
  auto* pad = scene().CreateObject("Pad")->AddComponent<game::StreetItem>();
  pad->itemType = game::StreetItemType::JUMP;
  Player().itemJumpTween = pad->JumpInit(Player().transform());
  Step(20);
  Player().GameEnd();
  const float height = Player().transform().GetPosition().y;
  EXPECT_GT(height, 5.0f) << "in the air";
  Step(30);
  EXPECT_EQ(Player().transform().GetPosition().y, height);
}
