// The texture tiling that follows the scale.
#include "game/street/KeepTiling.h"

#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"

namespace game {

// Multiplies a reference tiling by the ratio of local scale to reference scale, then writes it to
// the renderer's own material at start or to the shared one from the editor.
SS_DEFINE_TYPE(KeepTiling);
SS_BIND_METHOD(KeepTiling, EditorUpdate);

void KeepTiling::Fields(engine::FieldVisitor& v) {
  v("refScaleX", refScaleX);
  v("refScaleZ", refScaleZ);
  v("refTilingX", refTilingX);
  v("refTilingY", refTilingY);
  v("render", render);
  v("previewUpdate", previewUpdate);
}

engine::Vec2 KeepTiling::GetTiling() const {
  engine::Vec3 scale = transform().GetLocalScale();
  // With a reference scale of 2 and a reference tiling of 1, a scale of 6 gives 3. The z scale
  // drives the texture's second axis.
  return {refTilingX * scale.x / refScaleX, refTilingY * scale.z / refScaleZ};
}

void KeepTiling::OnStart() {
  if (engine::MeshRenderer* r = render.Get()) r->GetMaterial()->SetTextureScale("_MainTex", GetTiling());
}

void KeepTiling::EditorUpdate() {
  if (!previewUpdate) return;
  engine::MeshRenderer* r = render.Get();
  if (!r) return;
  if (engine::Material* shared = r->GetSharedMaterial()) shared->SetTextureScale("_MainTex", GetTiling());
}

}  // namespace game
