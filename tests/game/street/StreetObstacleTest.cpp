// An obstacle's spin during the run: it turns every frame while in front of the camera, writes
// nothing while the obstacle is wholly behind it, and once in sight again stands at the angle of
// a twin that turned all along.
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
    engine::GameObject* object = engine::Resources::Get<engine::Prefab>("Prefabs/Street/Obstacle")->Instantiate(&Stage());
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

}  // namespace
