// The street object base.
#include "game/street/StreetObject.h"

#include "platform/data/FieldVisitor.h"

namespace game {

SS_DEFINE_TYPE(StreetObject);

void StreetObject::Fields(engine::FieldVisitor& v) { v("streetType", streetType); }

StreetObject* StreetObject::FindOn(const engine::GameObject& object) {
  return object.GetComponentInParent<StreetObject>(true);
}

}  // namespace game
