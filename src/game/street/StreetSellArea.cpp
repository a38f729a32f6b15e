// A sell area's stored values.
#include "game/street/StreetSellArea.h"

#include "platform/data/FieldVisitor.h"

namespace game {

SS_DEFINE_TYPE(StreetSellArea);

void StreetSellArea::Fields(engine::FieldVisitor& v) {
  v("dir", dir);
  v("sellRatio", sellRatio);
  v("policeBounds", policeBounds);
}

}  // namespace game
