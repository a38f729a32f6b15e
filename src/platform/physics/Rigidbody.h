// A body that the physics step moves: gravity, forces, impulses and drag change its velocity,
// and the velocity moves its object's world position. Bodies that come down onto the ground
// plane (Physics::GetGroundHeight) land on it and do not fall through it; a body that is
// already below it when a step begins (put into a pit or onto a split area's lower ground by
// code) is not lifted back up: the plane stands in for the street's floor, which has no
// underside. A kinematic body is left to whoever
// moves its transform (tweens, the path root) and ignores forces. Bodies do not turn, and solid
// volumes do not push each other apart: the ground plane is the only contact response.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

#include <cstdint>

namespace engine {

class Physics;

// How AddForce reads its vector: a force (mass × units/s²) or an acceleration over the next
// step, or an impulse (mass × units/s) or a velocity change applied at once.
enum class ForceMode { FORCE, ACCELERATION, IMPULSE, VELOCITY_CHANGE };

class Rigidbody : public Component {
  SS_OBJECT(Rigidbody, Component)

 public:
  Rigidbody() { receivesFrameUpdates_ = false; }

  bool IsKinematic() const { return isKinematic_; }
  // Becoming kinematic stops the body and drops the forces it was given.
  void SetKinematic(bool kinematic);

  bool GetUseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity) { useGravity_ = useGravity; }
  float GetMass() const { return mass_; }
  void SetMass(float mass) { mass_ = mass; }
  // Share of the velocity lost per second, roughly (velocity × 1 / (1 + drag × dt) each step).
  float GetDrag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag; }

  Vec3 GetVelocity() const { return velocity_; }
  void SetVelocity(Vec3 velocity) { velocity_ = velocity; }
  // Ignored while kinematic.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::FORCE);

  // True when the last step left the body resting on the ground plane.
  bool IsGrounded() const { return grounded_; }

  void Fields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;

  float InverseMass() const;
  // One step of `dt` seconds in `world`.
  void Advance(float dt, const Physics& world);
  // The lowest world height of the body: the bottom of its object's enabled solid volumes,
  // or its position when it has none.
  float LowestPoint() const;
  // Lifts a body that sank into the ground back onto it, stops its fall and slides it.
  void RestOnGround(float dt, const Physics& world);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  Vec3 velocity_;
  // Acceleration gathered from FORCE and ACCELERATION since the last step.
  Vec3 pendingAcceleration_;
  bool grounded_ = false;
  // The body's slot in the physics world while it takes part, else -1.
  int32_t bodyId_ = -1;
};

}  // namespace engine
