// The base of every physics volume on a scene object. A collider takes part in the physics
// world while it is enabled on an active object: it joins in OnEnable and leaves in OnDisable.
// While a trigger touches another volume, both objects' components hear OnTriggerEnter once
// and OnTriggerExit once (see Physics.h for the exact rules).
#pragma once

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/Vec3.h"
#include "platform/physics/VolumeShape.h"

#include <cstdint>

namespace engine {

class Collider : public Component {
  SS_OBJECT(Collider, Component)

 public:
  // A trigger reports touches; two volumes that are both solid report nothing to each other.
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger) { isTrigger_ = trigger; }

  // The volume's centre in its object's frame.
  Vec3 GetCenter() const { return center_; }
  void SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
  }
  // Changes with every change of the volume's own shape (not of its transform).
  uint32_t ShapeVersion() const { return shapeVersion_; }

  // The volume in world space, from the object's transform as it is now (position, rotation
  // and lossy scale).
  virtual VolumeShape GetWorldShape() const = 0;
  // The world-axis box around the volume, from the transform as it is now.
  Bounds GetBounds() const { return GetWorldShape().GetBounds(); }

  void Fields(FieldVisitor& v) override;

 protected:
  Collider() { receivesFrameUpdates_ = false; }
  void OnEnable() final;
  void OnDisable() final;
  void ShapeChanged() { ++shapeVersion_; }

 private:
  friend class Physics;

  bool isTrigger_ = false;
  Vec3 center_;
  uint32_t shapeVersion_ = 0;
  // The collider's slot in the physics world while it takes part, else -1.
  int32_t volumeId_ = -1;
};

}  // namespace engine
