// The split area's queries and level tools.
#include "game/street/StreetSplitArea.h"

#include "game/services/Util.h"
#include "platform/data/FieldVisitor.h"

namespace game {

SS_DEFINE_TYPE(StreetSplitArea);
SS_BIND_METHOD(StreetSplitArea, AutoColliderSize);
SS_BIND_METHOD(StreetSplitArea, OnDrawGizmos);

void StreetSplitArea::Fields(engine::FieldVisitor& v) {
  StreetObject::Fields(v);
  v("boxCol", boxCol);
  v("groundRender", groundRender);
  v("relationX", relationX);
}

engine::Bounds StreetSplitArea::GetBounds() const {
  return boxCol ? boxCol->GetBounds() : engine::Bounds(transform().GetPosition(), engine::Vec3::Zero());
}

void StreetSplitArea::AutoColliderSize() {
  engine::BoxCollider& box = EnsureTriggerBox(boxCol);
  engine::Bounds bounds;
  float scaleX = transform().GetLocalScale().x;
  if (!GetModelBounds(bounds) || scaleX == 0.0f) return;
  // Turned sizes may come out negative along an axis; a volume's size is its extent.
  box.SetSize(engine::Abs(transform().GetRotation() * bounds.size) / scaleX);
}

// The guides also draw in the playing game; the offset is measured only while editing.
void StreetSplitArea::OnDrawGizmos() {
  if (!Util::IsEditing()) return;
  const engine::MeshRenderer* ground = groundRender.Get();
  if (!ground) {
    Util::GizmoText("NO GROUND", transform().GetPosition(), engine::Color::Red(), 14);
    return;
  }
  engine::Vec3 d = transform().GetPosition() - ground->transform().GetPosition();
  // A quarter turn read back from a rotation is 90 only to within float rounding.
  bool quarterTurn = engine::Approximately(ground->transform().GetLocalEulerAngles().y, 90.0f, 1e-3f);
  relationX = quarterTurn ? -d.z : d.x;
}

}  // namespace game
