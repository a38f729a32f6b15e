// Ball volumes in world space.
#include "platform/physics/SphereCollider.h"

#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"

namespace engine {

SS_DEFINE_TYPE(SphereCollider);

VolumeShape SphereCollider::GetWorldShape() const {
  // Built from the current transform on each call, so with radius 0.5 and object scale (1, 3, 2)
  // the world radius is 1.5.
  return VolumeShape::PlacedSphere(transform().LocalToWorld(), GetCenter(), radius_);
}

void SphereCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("radius", radius_);
}

}  // namespace engine
