// Cached geometry and draw colour of a graphic.
#include "platform/render/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/data/FieldVisitor.h"
#include "platform/render/ui/Canvas.h"
#include "platform/render/ui/RectTransform.h"

namespace engine {

// Keeps a graphic's mesh until its rectangle or the inputs its subclass remembers change, and
// supplies the default preferred size and the tinted draw colour, neither of which touches the
// mesh.
SS_DEFINE_ABSTRACT_TYPE(Graphic);

Graphic::Graphic() { receivesFrameUpdates_ = false; }

void Graphic::Fields(FieldVisitor& v) {
  v("color", color);
  v("raycastTarget", raycastTarget);
}

void Graphic::OnCreate() { RectTransform::Require(gameObject()); }

RectTransform& Graphic::GetRectTransform() const { return RectTransform::Require(gameObject()); }

Canvas* Graphic::GetCanvas() const { return GetComponentInParent<Canvas>(true); }

const UiMesh& Graphic::GetMesh() {
  Rect rect = GetRectTransform().GetRect();
  if (!meshValid_ || rect != meshRect_ || MeshInputsChanged()) {
    // Cleared first because Populate may add nothing, as an image with no fill does, and the old
    // geometry would otherwise stay.
    mesh_.Clear();
    Populate(mesh_, rect);
    RememberMeshInputs();
    meshRect_ = rect;
    meshValid_ = true;
  }
  return mesh_;
}

float Graphic::GetPreferredWidth() const { return GetRectTransform().GetSize().x; }

float Graphic::GetPreferredHeight(float /*width*/) const { return GetRectTransform().GetSize().y; }

// Multiplied per channel, so a red of 0.8 under a tint of 0.5 draws as 0.4.
Color Graphic::GetDrawColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

}  // namespace engine
