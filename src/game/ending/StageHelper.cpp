// The stage balance values.
#include "game/ending/StageHelper.h"

#include "platform/data/FieldVisitor.h"

namespace game {

SS_DEFINE_TYPE(StageHelper);

void StageHelper::Fields(engine::FieldVisitor& v) {
  v("incomeRatio", incomeRatio);
  v("starRatio", starRatio);
}

}  // namespace game
