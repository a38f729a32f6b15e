// The select gate's pane.
#include "game/street/StreetSelectObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/FieldVisitor.h"

namespace game {

// Passes an entered pane to the methods bound in its enter event, looked up by name at each call,
// and lets a level tool fit the trigger box to the pane's models.
SS_DEFINE_TYPE(StreetSelectObject);
SS_BIND_METHOD(StreetSelectObject, AutoColliderSize);

void StreetSelectObject::StreetSplitAreaEnterEvent::Fields(engine::FieldVisitor& v) { v("calls", calls); }

void StreetSelectObject::StreetSplitAreaEnterEvent::Invoke(StreetSelectObject& area) const {
  for (const engine::UiEvent::PersistentCall& call : calls) {
    engine::GameObject* target = call.target.Get();
    if (!target) continue;
    const engine::TypeInfo* wanted = call.component.empty() ? nullptr : engine::TypeRegistry::Find(call.component);
    bool called = false;
    // Without a component name every component is a candidate. The first one that has the method
    // ends the search, so a binding runs at most once.
    for (const auto& c : target->Components()) {
      if (wanted && !c->GetType().IsA(*wanted)) continue;
      if (const engine::MethodInfo* method = c->GetType().FindMethod(call.method)) {
        method->call(*c, &area);
        called = true;
        break;
      }
    }
    if (!called) engine::Log::Warning("[Street] A pane's enter event calls '" + call.method + "', which is not there");
  }
}

void StreetSelectObject::Fields(engine::FieldVisitor& v) {
  StreetObject::Fields(v);
  v("boxCol", boxCol);
  v("onEnterEvent", onEnterEvent);
}

void StreetSelectObject::AutoColliderSize() {
  engine::BoxCollider& box = EnsureTriggerBox(boxCol);
  engine::Bounds bounds;
  float scaleX = transform().GetLossyScale().x;
  // Divides out the pane's scale, by x for all axes: a size of 12 at scale 2 becomes 6. Without
  // model bounds the box keeps its size.
  if (GetModelBounds(bounds) && scaleX != 0.0f) box.SetSize(bounds.size / scaleX);
}

}  // namespace game
