// The street object base.
#include "game/street/StreetObject.h"

#include "platform/data/FieldVisitor.h"
#include "platform/render/MeshRenderer.h"

#include <vector>

namespace game {

// Gives street content its kind, the lookup from a touched object to its street object, and two
// helpers for sizing trigger boxes.
SS_DEFINE_TYPE(StreetObject);

void StreetObject::Fields(engine::FieldVisitor& v) { v("streetType", streetType); }

StreetObject* StreetObject::FindOn(const engine::GameObject& object) {
  return object.GetComponentInParent<StreetObject>(true);
}

engine::BoxCollider& StreetObject::EnsureTriggerBox(engine::Ref<engine::BoxCollider>& box) {
  if (!box) {
    auto* made = gameObject().AddComponent<engine::BoxCollider>();
    made->SetTrigger(true);
    // Stored in the caller's reference, so the next call reuses this box instead of adding a
    // second.
    box = made;
  }
  return *box;
}

bool StreetObject::GetModelBounds(engine::Bounds& out) const {
  std::vector<engine::MeshRenderer*> renders;
  gameObject().GetComponentsInChildren(renders, false);
  if (renders.empty()) return false;
  // Seeded with a real box so the union covers only the models; `out` stays untouched when there
  // are none.
  out = renders.front()->GetBounds();
  for (size_t i = 1; i < renders.size(); ++i) out.Encapsulate(renders[i]->GetBounds());
  return true;
}

}  // namespace game
