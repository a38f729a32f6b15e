// A screen element glued to a world object.
#include "game/ui/FollowUI.h"

#include "game/flow/CameraManager.h"
#include "platform/core/Scene.h"
#include "platform/data/FieldVisitor.h"
#include "platform/engine/Engine.h"

namespace game {

SS_DEFINE_TYPE(FollowUI);

namespace {

// Searches the scene when the instance is unset or has no camera yet; the result may still be
// null, which leaves the element in place for that frame.
const engine::Camera* MainCamera() {
  if (CameraManager::Instance && CameraManager::Instance->GetMainCamera()) {
    return CameraManager::Instance->GetMainCamera();
  }
  const CameraManager* director = engine::Engine::Current().GetScene().FindObjectOfType<CameraManager>();
  return director ? director->GetMainCamera() : nullptr;
}

}  // namespace

void FollowUI::Fields(engine::FieldVisitor& v) {
  v("target", target);
  v("targetWorldOffset", targetWorldOffset);
}

void FollowUI::OnLateUpdate() {
  const engine::Transform* followed = target.Get();
  if (!followed) return;
  const engine::Camera* camera = MainCamera();
  if (!camera) return;
  // The offset turns with the target but ignores its scale: with the target turned 180 degrees
  // about y, {0, 0, 1} is added as {0, 0, -1}.
  engine::Vec3 world = followed->GetPosition() + followed->GetRotation() * targetWorldOffset;
  engine::Vec3 screen = camera->WorldToScreenPoint(world);
  transform().SetPosition({screen.x, screen.y, 0.0f});
}

}  // namespace game
