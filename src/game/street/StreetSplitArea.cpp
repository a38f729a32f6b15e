// A split area's stored values.
#include "game/street/StreetSplitArea.h"

#include "platform/data/FieldVisitor.h"

namespace game {

SS_DEFINE_TYPE(StreetSplitArea);

void StreetSplitArea::Fields(engine::FieldVisitor& v) { v("relationX", relationX); }

}  // namespace game
