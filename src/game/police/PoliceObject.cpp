// A police unit's data.
#include "game/police/PoliceObject.h"

#include "platform/data/FieldVisitor.h"

namespace game {

SS_DEFINE_TYPE(PoliceObject);

void PoliceObject::Fields(engine::FieldVisitor& v) { v("policeType", policeType); }

}  // namespace game
