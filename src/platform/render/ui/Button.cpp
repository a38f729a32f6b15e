// Presses, interactability through canvas groups, and the state tint.
#include "platform/render/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/data/FieldVisitor.h"
#include "platform/render/ui/CanvasGroup.h"

namespace engine {

// Decides whether a button can be pressed and shows that as a tint on its graphic. Nothing is
// cached: each press and each late update walks up the hierarchy again, so a change in a canvas
// group counts at once.
SS_DEFINE_TYPE(Button);

void Button::Fields(FieldVisitor& v) {
  v("interactable", interactable);
  v("targetGraphic", targetGraphic);
  v("normalColor", normalColor);
  v("pressedColor", pressedColor);
  v("disabledColor", disabledColor);
  v("onClick", onClick.calls);
}

bool Button::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // The walk starts at the button's own object, so a group beside the button counts too.
  for (const GameObject* o = &gameObject(); o; o = o->GetParent()) {
    bool stop = false;
    for (const auto& c : o->Components()) {
      if (!c->IsActiveAndEnabled() || !c->GetType().IsA(CanvasGroup::StaticType())) continue;
      const auto& group = static_cast<const CanvasGroup&>(*c);
      if (!group.interactable) return false;
      stop = stop || group.ignoreParentGroups;
    }
    // Checked after all components of this object, so that another group on it can still lock the
    // button.
    if (stop) break;
  }
  return true;
}

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

Graphic* Button::GetTargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Button::OnLateUpdate() {
  Graphic* g = GetTargetGraphic();
  if (!g) return;
  g->SetTint(!IsInteractable() ? disabledColor : pressedLook_ ? pressedColor : normalColor);
}

void Button::OnDisable() {
  // Cleared so that a button disabled in mid-press does not come back looking pressed.
  pressedLook_ = false;
  if (Graphic* g = GetTargetGraphic()) g->SetTint(normalColor);
}

}  // namespace engine
