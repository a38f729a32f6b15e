// An obstacle's spin during the run: it turns every frame while in front of the camera, writes
// nothing while the obstacle is wholly behind it, and once in sight again stands at the angle of
// a twin that turned all along. A main camera that goes is replaced by the next one.
#include "game/street/StreetFixture.h"
#include "platform/data/Prefab.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

namespace {

using engine::Quat;
using engine::Vec3;

class StreetObstacleTest : public street_testing::StreetTest {
 protected:
  engine::Transform& Place(Vec3 pos) {
    engine::GameObject* object =
        engine::Resources::Get<engine::Prefab>("Prefabs/Street/Obstacle")->Instantiate(&Stage());
    object->transform().SetPosition(pos);
    return object->transform();
  }
};

TEST_F(StreetObstacleTest, ASpinBehindTheCameraWritesNothingAndStandsLikeItsTwinOnceInSight) {
  ASSERT_NE(engine::Camera::Main(), nullptr);
  Run();
  StepSeconds(0.6f);  // the run's camera has settled behind the runner
  engine::Transform& ahead = Place(RunnerPos() + Vec3{0, 7, 80});
  engine::Transform& behind = Place(RunnerPos() + Vec3{20, 7, -600});
  StepSeconds(0.3f);

  Quat aheadBefore = ahead.GetLocalRotation();
  Quat behindBefore = behind.GetLocalRotation();
  Step(1);
  EXPECT_NE(ahead.GetLocalRotation(), aheadBefore) << "in sight, it turns every frame";
  EXPECT_EQ(behind.GetLocalRotation(), behindBefore) << "behind the camera, it writes nothing";

  behind.SetPosition(ahead.GetPosition() + Vec3{20, 0, 0});
  Step(1);
  EXPECT_EQ(behind.GetLocalRotation(), ahead.GetLocalRotation());
  EXPECT_NE(behind.GetLocalRotation(), behindBefore);
}

TEST_F(StreetObstacleTest, AnObstacleLooksFromTheNewMainCameraOnceTheOldOneIsGone) {
  Run();
  StepSeconds(0.6f);
  engine::Transform& obstacle = Place(RunnerPos() + Vec3{20, 7, -600});
  StepSeconds(0.3f);
  Quat still = obstacle.GetLocalRotation();
  Step(1);
  ASSERT_EQ(obstacle.GetLocalRotation(), still) << "behind the run's camera";

  engine::Camera* old = engine::Camera::Main();
  ASSERT_NE(old, nullptr);
  engine::Destroy(&old->gameObject());
  engine::GameObject* watcher = scene().CreateObject("Watcher");
  watcher->AddComponent<engine::Camera>();
  // Behind the obstacle, looking down the street at it.
  watcher->transform().SetPosition(obstacle.GetPosition() - Vec3{0, 0, 100});
  Step(2);
  Quat seen = obstacle.GetLocalRotation();
  Step(1);
  EXPECT_NE(obstacle.GetLocalRotation(), seen) << "in sight of the new camera, it turns again";
}

}  // namespace
