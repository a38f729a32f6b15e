// The camera's projection between world points and screen pixels, and the main camera.
#include "platform/render/Camera.h"

#include "platform/render/Screen.h"
#include "support/EngineTest.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testing_support::ExpectNear;

using engine::Camera;
using engine::Quat;
using engine::Screen;
using engine::Vec3;

// Builds cameras in a scene and checks three things: world points land on the right pixels, pixels
// lead back to the right points and rays, and Camera::Main() picks the right camera. MakeCamera
// places each camera, and the expected values come from simple geometry or from a second route,
// such as the inverse call or the matrices. The screen size is state shared by every camera
// through Screen, so a test that changes it changes all projections after that point.
class CameraTest : public testing_support::EngineTest {
 protected:
  // The size is static and would outlive the test. Tests that set no size count on the 720 by 1280
  // portrait screen, for example in taking (360, 640) as the centre.
  ~CameraTest() override { Screen::ResetSize(); }

  // Angles are in degrees and fov is the vertical view. The scene's object owns the camera, so the
  // reference ends with that object. The isMain flag is left at its default, which the main camera
  // test relies on.
  Camera& MakeCamera(Vec3 position, Vec3 euler, float fov = 60.0f) {
    engine::GameObject* object = scene().CreateObject("Camera");
    object->transform().SetPositionAndRotation(position, Quat::Euler(euler));
    auto* camera = object->AddComponent<Camera>();
    camera->fieldOfView = fov;
    return *camera;
  }
};

TEST_F(CameraTest, WorldPointsLandOnTheExpectedPixels) {
  // 90 degrees of vertical view: at depth d the view reaches d up and d * aspect to the side.
  Screen::SetSize(720, 1280);
  // 0.5625. The float literals matter, as integer division would give 0.
  const float aspect = 720.0f / 1280.0f;
  struct Case {
    const char* label;
    Vec3 cameraPosition;
    Vec3 cameraEuler;
    Vec3 world;
    Vec3 screen;
  };
  // With tan 45 = 1, the view at depth 10 reaches 10 up and 5.625 sideways, so y = 10 maps to
  // pixel 1280 and x = 5.625 to pixel 720. The third screen value is the depth. After a yaw of 90
  // the camera's right is world -z, which puts a point at z = +5.625 on the left edge.
  const Case cases[] = {
      {"straight ahead is the screen centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {360, 640, 10}},
      {"top edge of the view", {0, 0, 0}, {0, 0, 0}, {0, 10, 10}, {360, 1280, 10}},
      {"bottom left corner is the origin", {0, 0, 0}, {0, 0, 0}, {-10 * aspect, -10, 10}, {0, 0, 10}},
      {"right edge", {0, 0, 0}, {0, 0, 0}, {10 * aspect, 0, 10}, {720, 640, 10}},
      {"a moved camera", {5, 2, -3}, {0, 0, 0}, {5, 2, 7}, {360, 640, 10}},
      {"a camera turned right looks along +x", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {360, 640, 10}},
      {"turned right: forward of the world is on its left", {0, 0, 0}, {0, 90, 0}, {10, 0, 10 * aspect}, {0, 640, 10}},
      {"pitched down 90 degrees looks at the ground", {0, 20, 0}, {90, 0, 0}, {0, 0, 0}, {360, 640, 20}},
      {"pitched down: world forward is screen up", {0, 20, 0}, {90, 0, 0}, {0, 0, 20}, {360, 1280, 20}},
  };
  for (const Case& c : cases) {
    Camera& camera = MakeCamera(c.cameraPosition, c.cameraEuler, 90.0f);
    ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 0.05f, c.label);
    // The camera goes with its object, so the reference must not be used past this point.
    engine::DestroyImmediate(&camera.gameObject());
  }
}

TEST_F(CameraTest, DepthIsAlongTheViewAxisAndNegativeBehind) {
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  // The point is 13 units away (9 + 16 + 144 = 169) but 12 deep, so this tells depth from
  // distance.
  EXPECT_NEAR(camera.WorldToScreenPoint({3, 4, 12}).z, 12.0f, 1e-4f);
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0.0f);
  // A point on the camera plane gives finite pixels rather than a division by zero.
  Vec3 onPlane = camera.WorldToScreenPoint({1, 0, 0});
  EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
}

TEST_F(CameraTest, ScreenSizeChangesTheProjection) {
  // Made before the size changes, so the projection has to read the size at the time of the call.
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  Screen::SetSize(1280, 720);
  ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {640, 360, 10}, 1e-3f, "landscape centre");
  EXPECT_NEAR(camera.GetAspect(), 1280.0f / 720.0f, 1e-6f);
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreen) {
  Camera& camera = MakeCamera({4, 12, -30}, {25, 40, 0}, 50.0f);
  const Vec3 points[] = {{0, 0, 0}, {10, -2, 5}, {-30, 8, 40}};
  for (Vec3 p : points) {
    // The z of the result carries the depth, without which a pixel would stand for a whole ray and
    // not one point.
    Vec3 screen = camera.WorldToScreenPoint(p);
    ExpectNear(camera.ScreenToWorldPoint(screen), p, 1e-2f, "round trip");
  }
}

TEST_F(CameraTest, RaysStartAtTheCameraAndPassThroughThePixel) {
  Camera& camera = MakeCamera({0, 10, -20}, {20, 30, 0});
  Camera::Ray centre = camera.ScreenPointToRay(engine::Vec2{360, 640});
  ExpectNear(centre.origin, {0, 10, -20}, 1e-5f, "origin");
  ExpectNear(centre.direction, camera.transform().Forward(), 1e-4f, "centre ray is the view axis");

  Vec3 target{6, 1, 3};
  Vec3 pixel = camera.WorldToScreenPoint(target);
  Camera::Ray ray = camera.ScreenPointToRay(pixel);
  // Walking the straight-line distance to the target ends on it only if the ray both points at it
  // and measures in world units.
  ExpectNear(ray.GetPoint(engine::Distance(ray.origin, target)), target, 1e-2f, "ray through a projected point");
}

TEST_F(CameraTest, MatricesAgreeWithTheProjection) {
  // The window draws with these matrices; they must put points where WorldToScreenPoint says.
  Camera& camera = MakeCamera({3, 8, -15}, {15, -20, 0}, 55.0f);
  // The view matrix applies first, taking the point into camera space before projection.
  engine::Mat4 viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();
  const Vec3 points[] = {{0, 0, 0}, {-6, 3, 10}, {12, -1, 30}};
  for (Vec3 p : points) {
    Vec3 ndc = viewProjection.MultiplyPoint(p);
    Vec3 screen = camera.WorldToScreenPoint(p);
    // Maps -1..1 to 0..720, so 0 becomes 360. The y line below needs no flip because pixel y also
    // grows upwards.
    EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * 720.0f, screen.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * 1280.0f, screen.y, 0.05f);
    // Strictly between -1 and 1 means the point lies between the near and far planes.
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraFlaggedMain) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& overlay = MakeCamera({}, {});
  // This camera is created first, so only the cleared flag keeps it from being chosen.
  overlay.isMain = false;
  Camera& first = MakeCamera({}, {});
  Camera& second = MakeCamera({}, {});
  EXPECT_EQ(Camera::Main(), &first);
  first.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &second);
  // Coming back puts this camera behind second, so the main camera doesn't jump back. Order
  // follows enabling, not creation.
  first.gameObject().SetActive(true);
  EXPECT_EQ(Camera::Main(), &second);
  engine::DestroyImmediate(&second.gameObject());
  EXPECT_EQ(Camera::Main(), &first);
}

}  // namespace
