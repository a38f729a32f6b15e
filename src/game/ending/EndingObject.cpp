// The ending stage's marker points.
#include "game/ending/EndingObject.h"

#include "platform/data/FieldVisitor.h"

namespace game {

SS_DEFINE_TYPE(EndingObject);

void EndingObject::Fields(engine::FieldVisitor& v) {
  v("endPoint", endPoint);
  v("bonusEndPoint", bonusEndPoint);
  v("moneyPoint", moneyPoint);
  v("moneyFirstPoint", moneyFirstPoint);
}

engine::Vec3 EndingObject::PointOf(const engine::Ref<engine::Transform>& marker) const {
  // A marker left out of the stage data falls back to the ending stage's own position.
  const engine::Transform* t = marker.Get();
  return t ? t->GetPosition() : transform().GetPosition();
}

}  // namespace game
