// Perspective projection between world points and screen pixels.
#include "platform/render/Camera.h"

#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"

#include <cmath>

namespace engine {

// Turns world points into view space and screen pixels and back, and builds the matrices for the
// same view. The transform, field of view and screen size are read on each call and nothing is
// cached, so a result holds only until one of them changes. The camera is in the current
// RenderWorld's list only between OnEnable and OnDisable, and Main searches that list.
SS_DEFINE_TYPE(Camera);

namespace {
// Depths closer to the camera plane than this are taken as this, to keep the divide finite.
constexpr float kMinDepth = 1e-6f;

// Keeps the sign, so a point just behind the camera still mirrors: -1e-7 becomes -1e-6, while
// exactly 0 becomes +1e-6.
float SafeDepth(float z) {
  if (std::fabs(z) >= kMinDepth) return z;
  return z < 0.0f ? -kMinDepth : kMinDepth;
}
}  // namespace

Camera::Camera() { receivesFrameUpdates_ = false; }

void Camera::Fields(FieldVisitor& v) {
  v("fieldOfView", fieldOfView);
  v("nearClipPlane", nearClipPlane);
  v("farClipPlane", farClipPlane);
  v("backgroundColor", backgroundColor);
  v("isMain", isMain);
}

Camera* Camera::Main() {
  for (Camera* c : RenderWorld::Current().Cameras()) {
    if (c->isMain) return c;
  }
  return nullptr;
}

float Camera::GetAspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

Vec3 Camera::WorldToViewPoint(Vec3 world) const {
  const Transform& t = transform();
  return Inverse(t.GetRotation()) * (world - t.GetPosition());
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 view = WorldToViewPoint(world);
  float tanHalf = std::tan(0.5f * fieldOfView * kDeg2Rad);
  float depth = SafeDepth(view.z);
  // The field of view is vertical, so only x is divided by the aspect too. At 90 degrees tanHalf
  // is 1: view.y 5 at depth 10 gives ndcY 0.5, which is pixel 810 on a screen 1080 high.
  float ndcX = view.x / (depth * tanHalf * GetAspect());
  float ndcY = view.y / (depth * tanHalf);
  Vec2 size = Screen::Size();
  // Returns the unclamped view.z, so callers can still test its sign.
  return {(ndcX + 1.0f) * 0.5f * size.x, (ndcY + 1.0f) * 0.5f * size.y, view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 size = Screen::Size();
  float tanHalf = std::tan(0.5f * fieldOfView * kDeg2Rad);
  float ndcX = screen.x / size.x * 2.0f - 1.0f;
  float ndcY = screen.y / size.y * 2.0f - 1.0f;
  // Multiplying by screen.z undoes the perspective divide; at depth 0 every pixel lands on the
  // camera's own position.
  Vec3 view{ndcX * tanHalf * GetAspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
  const Transform& t = transform();
  return t.GetPosition() + t.GetRotation() * view;
}

Camera::Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec3 through = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
  Vec3 origin = transform().GetPosition();
  return {origin, Normalize(through - origin)};
}

Mat4 Camera::GetViewMatrix() const {
  const Transform& t = transform();
  // Unit scale keeps this matrix in step with WorldToViewPoint, which leaves scale out as well.
  return Inverse(Mat4::TRS(t.GetPosition(), t.GetRotation(), Vec3::One()));
}

Mat4 Camera::GetProjectionMatrix() const {
  return Mat4::Perspective(fieldOfView, GetAspect(), nearClipPlane, farClipPlane);
}

void Camera::OnEnable() { RenderWorld::Current().Add(*this); }

void Camera::OnDisable() { RenderWorld::Current().Remove(*this); }

}  // namespace engine
