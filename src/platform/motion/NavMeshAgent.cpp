// Straight-line navigation: speed up, brake, arrive, turn.
#include "platform/motion/NavMeshAgent.h"

#include "platform/core/MathUtil.h"
#include "platform/core/Quat.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

SS_DEFINE_TYPE(NavMeshAgent);

namespace {
// Closer than this counts as there; float steps would otherwise creep on for ever.
constexpr float kArrived = 1e-4f;
}  // namespace

void NavMeshAgent::Fields(FieldVisitor& v) {
  v("speed", speed);
  v("acceleration", acceleration);
  v("angularSpeed", angularSpeed);
  v("stoppingDistance", stoppingDistance);
  v("autoBraking", autoBraking);
  v("updateRotation", updateRotation);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  destination_ = target;
  hasPath_ = true;
  return true;
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  currentSpeed_ = 0.0f;
  velocity_ = Vec3::Zero();
}

bool NavMeshAgent::Warp(Vec3 position) {
  transform().SetPosition(position);
  ResetPath();
  return true;
}

float NavMeshAgent::GetRemainingDistance() const {
  return hasPath_ ? Distance(transform().GetPosition(), destination_) : 0.0f;
}

void NavMeshAgent::OnDisable() {
  currentSpeed_ = 0.0f;
  velocity_ = Vec3::Zero();
}

void NavMeshAgent::OnLateUpdate() {
  float dt = Time::DeltaTime();
  velocity_ = Vec3::Zero();
  if (!hasPath_ || isStopped || dt <= 0.0f) {
    if (isStopped || !hasPath_) currentSpeed_ = 0.0f;
    return;
  }
  Vec3 position = transform().GetPosition();
  Vec3 toTarget = destination_ - position;
  float distance = Length(toTarget);
  float left = distance - stoppingDistance;
  if (left <= kArrived) {
    currentSpeed_ = 0.0f;
    return;
  }
  float top = std::max(speed, 0.0f);
  // The fastest speed from which the agent can still brake to a stop in the distance left.
  if (autoBraking && acceleration > 0.0f) top = std::min(top, std::sqrt(2.0f * acceleration * left));
  currentSpeed_ = acceleration > 0.0f ? std::min(currentSpeed_ + acceleration * dt, top) : top;
  float step = std::min(currentSpeed_ * dt, left);
  Vec3 direction = toTarget / distance;
  velocity_ = direction * (step / dt);
  // Moved and turned in one write, so the object's children are marked stale once.
  Quat rotation;
  if (updateRotation && Turned(direction, dt, rotation)) {
    transform().SetPositionAndRotation(position + direction * step, rotation);
  } else {
    transform().SetPosition(position + direction * step);
  }
}

bool NavMeshAgent::Turned(Vec3 direction, float dt, Quat& rotation) const {
  Vec3 flat{direction.x, 0.0f, direction.z};
  if (SqrLength(flat) < 1e-8f) return false;
  float current = transform().GetRotation().Heading();
  float wanted = std::atan2(flat.x, flat.z) * kRad2Deg;
  float delta = DeltaAngle(current, wanted);
  float maxTurn = angularSpeed * dt;
  float turn = Clamp(delta, -maxTurn, maxTurn);
  rotation = Quat::Euler(0.0f, current + turn, 0.0f);
  return true;
}

}  // namespace engine
