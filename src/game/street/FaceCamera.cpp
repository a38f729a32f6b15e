// Facing the camera.
#include "game/street/FaceCamera.h"

#include "platform/core/Quat.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace game {

SS_DEFINE_TYPE(FaceCamera);

void FaceCamera::Face() {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  engine::Transform& t = transform();
  engine::Vec3 toCamera = camera->transform().GetPosition() - t.GetPosition();
  if (engine::Length(toCamera) < 1e-4f) return;
  // Forward towards the camera, then a quarter turn about the right axis brings up onto it.
  engine::Quat look = engine::Quat::LookRotation(engine::Normalize(toCamera), camera->transform().Up());
  t.SetRotation(look * engine::Quat::Euler({90.0f, 0.0f, 0.0f}));
}

}  // namespace game
