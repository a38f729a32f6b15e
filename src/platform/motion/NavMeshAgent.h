// A navigation agent for characters on foot. There is no navigation mesh behind it: the
// agent goes straight at its destination, accelerating up to its speed, braking so that it
// stops within stoppingDistance instead of overshooting, and turning to face where it goes
// (about the vertical axis only). Obstacles and other agents are not avoided. It moves in the
// after-all-updates phase, so a destination set in any frame update counts in the same frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace engine {

class NavMeshAgent : public Component {
  SS_OBJECT(NavMeshAgent, Component)

 public:
  void Fields(FieldVisitor& v) override;

  // Top speed, world units per second.
  float speed = 3.5f;
  // Units per second squared, speeding up and braking.
  float acceleration = 8.0f;
  // Degrees per second.
  float angularSpeed = 120.0f;
  // The agent stops this close to its destination.
  float stoppingDistance = 0.0f;
  // Slows down on the way in so that it stops at the destination.
  bool autoBraking = true;
  // Turns the object to face its movement.
  bool updateRotation = true;
  // Holds the agent where it is; its path is kept.
  bool isStopped = false;

  // Starts going to `target`; always true here (every point can be reached).
  bool SetDestination(Vec3 target);
  // Clears the path: the agent stops.
  void ResetPath();
  // Puts the agent at `position` at once, with no path and no speed.
  bool Warp(Vec3 position);

  bool HasPath() const { return hasPath_; }
  Vec3 GetDestination() const { return destination_; }
  // Straight-line distance left to the destination (0 without a path).
  float GetRemainingDistance() const;
  // World units per second in the last frame.
  Vec3 GetVelocity() const { return velocity_; }

 protected:
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  // The world rotation after this frame's turn towards `direction`; false when the move has
  // no heading (straight up or down).
  bool Turned(Vec3 direction, float dt, Quat& rotation) const;

  bool hasPath_ = false;
  Vec3 destination_;
  float currentSpeed_ = 0.0f;
  Vec3 velocity_;
};

}  // namespace engine
