// Box volumes in world space.
#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"

namespace engine {

// Builds the box's world shape afresh on each call and adds its size to the shared collider
// fields.
SS_DEFINE_TYPE(BoxCollider);

VolumeShape BoxCollider::GetWorldShape() const {
  return VolumeShape::PlacedBox(transform().LocalToWorld(), GetCenter(), size_);
}

void BoxCollider::Fields(FieldVisitor& v) {
  // The base call also raises the shape version, so the next step places a resized box again.
  Collider::Fields(v);
  v("size", size_);
}

}  // namespace engine
