// A view that the brain puts on the main camera.
#include "platform/render/VirtualCamera.h"

#include "platform/data/FieldVisitor.h"
#include "platform/render/RenderWorld.h"

#include <cmath>

namespace engine {

// Works out where a virtual camera stands and looks, and hands that on as a CameraState.
// UpdateState moves the transform first and then reads it back through GetState, so the transform
// holds the result between updates. Enabling joins the render world's list and takes a stamp, by
// which the live camera is chosen among equal priorities.
SS_DEFINE_TYPE(VirtualCamera);

namespace {

// The rotation about the vertical axis that turns forward to the heading of `rotation`.
Quat HeadingOf(Quat rotation) {
  Vec3 forward = rotation * Vec3::Forward();
  if (forward.x * forward.x + forward.z * forward.z < 1e-8f) {
    // Looking straight up or down: the heading is where the top of the view points.
    Vec3 up = rotation * Vec3::Up();
    // Looking straight down, the top of the view points along the heading; looking straight up, it
    // points backwards and is negated.
    forward = forward.y > 0.0f ? -up : up;
  }
  // The angle is measured from +z towards +x: a forward of (1, 0, 0) gives 90 degrees, (0, 0, 1)
  // gives 0.
  return Quat::AngleAxis(std::atan2(forward.x, forward.z) * kRad2Deg, Vec3::Up());
}

}  // namespace

VirtualCamera::VirtualCamera() { receivesFrameUpdates_ = false; }

void VirtualCamera::Fields(FieldVisitor& v) {
  v("priority", priority);
  v("follow", follow);
  v("lookAt", lookAt);
  v("followOffset", followOffset);
  v("binding", binding);
  v("fieldOfView", fieldOfView);
}

Vec3 VirtualCamera::FollowPosition(const Transform& target) const {
  Vec3 base = target.GetPosition();
  Vec3 offset = followOffset + framingOffset;
  switch (binding) {
    case FollowBinding::WORLD: return base + offset;
    case FollowBinding::TARGET: return base + target.GetRotation() * offset;
    case FollowBinding::TARGET_HEADING: return base + HeadingOf(target.GetRotation()) * offset;
  }
  return base + offset;
}

CameraState VirtualCamera::UpdateState() {
  Transform& self = transform();
  // Position comes before rotation, since the look direction is measured from the new position.
  if (const Transform* target = follow.Get()) self.SetPosition(FollowPosition(*target));
  if (const Transform* look = lookAt.Get()) {
    Vec3 direction = look->GetPosition() - self.GetPosition();
    // A target at practically the camera's own position gives no direction, so the last rotation
    // is kept.
    if (SqrLength(direction) > 1e-10f) self.SetRotation(Quat::LookRotation(direction));
  }
  return GetState();
}

CameraState VirtualCamera::GetState() const {
  const Transform& self = transform();
  CameraState state;
  state.position = self.GetPosition();
  state.rotation = self.GetRotation();
  state.fieldOfView = fieldOfView;
  // Here the look-at target goes before the follow target; with neither, hasFocus is not set.
  if (const Transform* subject = lookAt.Get() ? lookAt.Get() : follow.Get()) {
    state.focus = subject->GetPosition();
    state.hasFocus = true;
  }
  return state;
}

bool VirtualCamera::IsLive() const {
  return IsActiveAndEnabled() && RenderWorld::Current().LiveVirtualCamera() == this;
}

void VirtualCamera::OnEnable() { activationStamp_ = RenderWorld::Current().Add(*this); }

void VirtualCamera::OnDisable() {
  RenderWorld::Current().Remove(*this);
  activationStamp_ = 0;
}

}  // namespace engine
