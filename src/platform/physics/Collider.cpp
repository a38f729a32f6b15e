// Joining and leaving the physics world, and the fields every volume shares.
#include "platform/physics/Collider.h"

#include "platform/core/Systems.h"
#include "platform/data/FieldVisitor.h"
#include "platform/physics/Physics.h"

namespace engine {

SS_DEFINE_ABSTRACT_TYPE(Collider);

void Collider::Fields(FieldVisitor& v) {
  v("isTrigger", isTrigger_);
  v("center", center_);
  ShapeChanged();
}

void Collider::OnEnable() {
  if (Systems::HasCurrent()) Physics::Current().AddVolume(*this);
}

void Collider::OnDisable() {
  if (volumeId_ >= 0 && Systems::HasCurrent()) Physics::Current().RemoveVolume(*this);
}

}  // namespace engine
