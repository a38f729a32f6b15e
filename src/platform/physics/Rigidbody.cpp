// Body integration: semi-implicit Euler (velocity first, then position), drag, and resting on
// the ground plane with a simple sliding friction.
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Systems.h"
#include "platform/data/FieldVisitor.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <cmath>
#include <limits>

namespace engine {

SS_DEFINE_TYPE(Rigidbody);

namespace {
// A mass at or below zero in data would make forces infinite; such a body weighs this much.
constexpr float kLightestMass = 1e-6f;
// How far below the ground a body may start a step and still count as standing on it (float
// error of the last landing).
constexpr float kGroundSlack = 1e-3f;
}  // namespace

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (kinematic) {
    velocity_ = Vec3::Zero();
    pendingAcceleration_ = Vec3::Zero();
    grounded_ = false;
  }
}

float Rigidbody::InverseMass() const { return 1.0f / std::fmax(mass_, kLightestMass); }

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::FORCE: pendingAcceleration_ += force * InverseMass(); break;
    case ForceMode::ACCELERATION: pendingAcceleration_ += force; break;
    case ForceMode::IMPULSE: velocity_ += force * InverseMass(); break;
    case ForceMode::VELOCITY_CHANGE: velocity_ += force; break;
  }
}

void Rigidbody::Fields(FieldVisitor& v) {
  v("mass", mass_);
  v("drag", drag_);
  v("useGravity", useGravity_);
  v("isKinematic", isKinematic_);
}

void Rigidbody::OnEnable() {
  if (Systems::HasCurrent()) Physics::Current().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (bodyId_ >= 0 && Systems::HasCurrent()) Physics::Current().RemoveBody(*this);
}

void Rigidbody::Advance(float dt, const Physics& world) {
  if (isKinematic_ || dt <= 0.0f) return;
  Vec3 acceleration = pendingAcceleration_;
  if (useGravity_) acceleration += world.GetGravity();
  pendingAcceleration_ = Vec3::Zero();
  velocity_ += acceleration * dt;
  if (drag_ > 0.0f) velocity_ *= 1.0f / (1.0f + drag_ * dt);
  // Taken before the move: only a body that comes down onto the ground lands on it.
  bool aboveGround = world.IsGroundEnabled() && LowestPoint() >= world.GetGroundHeight() - kGroundSlack;
  Vec3 move = velocity_ * dt;
  if (move != Vec3::Zero()) transform().SetPosition(transform().GetPosition() + move);
  grounded_ = false;
  if (aboveGround) RestOnGround(dt, world);
}

float Rigidbody::LowestPoint() const {
  float lowest = std::numeric_limits<float>::infinity();
  for (const auto& component : gameObject().Components()) {
    if (!component->GetType().IsA(Collider::StaticType()) || !component->IsActiveAndEnabled()) continue;
    const auto& collider = static_cast<const Collider&>(*component);
    if (collider.IsTrigger()) continue;
    lowest = std::fmin(lowest, collider.GetBounds().Min().y);
  }
  return std::isinf(lowest) ? transform().GetPosition().y : lowest;
}

void Rigidbody::RestOnGround(float dt, const Physics& world) {
  float depth = world.GetGroundHeight() - LowestPoint();
  if (depth < 0.0f) return;
  if (depth > 0.0f) transform().SetPosition(transform().GetPosition() + Vec3{0.0f, depth, 0.0f});
  if (velocity_.y < 0.0f) velocity_.y = 0.0f;
  grounded_ = true;
  // Sliding friction: the ground takes friction × |gravity| of speed per second.
  float speed = std::sqrt(velocity_.x * velocity_.x + velocity_.z * velocity_.z);
  if (speed <= 0.0f) return;
  float slowed = std::fmax(0.0f, speed - world.GetGroundFriction() * std::fabs(world.GetGravity().y) * dt);
  velocity_.x *= slowed / speed;
  velocity_.z *= slowed / speed;
}

}  // namespace engine
