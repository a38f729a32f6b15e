// The bonus tiles of the ending stage.
#include "game/ending/EndingBonusArea.h"

#include "game/services/Util.h"
#include "platform/core/GameObject.h"
#include "platform/core/TextFormat.h"
#include "platform/data/FieldVisitor.h"
#include "platform/render/ui/Text.h"

namespace game {

// Keeps a tile's text in step with its stored amount: validation writes the amount into the child
// text, and drawing the guides repeats that write before putting its own label at the tile's
// position.
SS_DEFINE_TYPE(EndingBonusArea);
SS_BIND_METHOD(EndingBonusArea, OnValidate);
SS_BIND_METHOD(EndingBonusArea, OnDrawGizmos);

void EndingBonusArea::Fields(engine::FieldVisitor& v) { v("money", money); }

void EndingBonusArea::OnValidate() {
  if (engine::Text* text = GetComponentInChildren<engine::Text>(true)) text->text = engine::Format("${0:F0}", money);
}

void EndingBonusArea::OnDrawGizmos() {
  OnValidate();
  Util::GizmoText(engine::Format("${0:F1}", money), transform().GetPosition(), engine::Color::Black());
}

}  // namespace game
