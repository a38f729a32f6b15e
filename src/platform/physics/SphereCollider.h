// A ball volume: a centre in the object's frame and a radius, scaled by the object's largest
// scale component (a sphere stays round under uneven scale).
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  SS_OBJECT(SphereCollider, Collider)

 public:
  SphereCollider() = default;

  float GetRadius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }

  VolumeShape GetWorldShape() const override;
  void Fields(FieldVisitor& v) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
