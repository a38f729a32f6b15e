// A pressable element. A press that starts and ends over the button (the event system finds
// the top-most one under the pointer) runs its onClick event while it is interactable, that
// is while `interactable` is set and no canvas group above locks it. Its target graphic is
// tinted to show the pressed and disabled states.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ui/Graphic.h"
#include "platform/render/ui/UiEvent.h"

namespace engine {

class Button : public Component {
  SS_OBJECT(Button, Component)

 public:
  Button() = default;
  void Fields(FieldVisitor& v) override;

  // Set, enabled and active, and not locked by a canvas group above.
  bool IsInteractable() const;
  // A completed press: runs onClick when interactable. The event system calls it; so can
  // scripted input and tests.
  void Press();
  // The pointer went down on the button (true) or left it or went up (false).
  void SetPressedLook(bool pressed) { pressedLook_ = pressed; }
  Graphic* GetTargetGraphic() const;

  // Designer data.
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.7f, 0.7f, 0.7f, 0.6f};
  UiEvent onClick;

 protected:
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  bool pressedLook_ = false;
};

}  // namespace engine
