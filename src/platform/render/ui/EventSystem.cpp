// Hit testing of presses against the screen canvases.
#include "platform/render/ui/EventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Systems.h"
#include "platform/input/Input.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Canvas.h"
#include "platform/render/ui/Graphic.h"
#include "platform/render/ui/RectTransform.h"

namespace engine {

EventSystem::EventSystem() {
  // Systems of one phase run in the order they were made: touching the input state here makes
  // it first, so presses are read after the input phase has latched this frame's edges.
  Input::GetPointer();
}

EventSystem& EventSystem::Current() { return Systems::Current().Get<EventSystem>(); }

Button* EventSystem::GetPressedButton() const { return pressed_.Get(); }

Graphic* EventSystem::Raycast(Vec2 screen) {
  CanvasSystem& canvases = CanvasSystem::Current();
  const std::vector<Canvas*>& roots = canvases.RootCanvases();
  for (size_t i = roots.size(); i-- > 0;) {
    if (!roots[i]->IsScreenSpace()) continue;
    drawn_.clear();
    canvases.CollectGraphics(*roots[i], drawn_);
    for (size_t j = drawn_.size(); j-- > 0;) {
      const CanvasSystem::DrawnGraphic& d = drawn_[j];
      if (!d.graphic->raycastTarget || !d.blocksRaycasts) continue;
      if (d.graphic->GetRectTransform().ContainsWorldPoint(screen)) return d.graphic;
    }
  }
  return nullptr;
}

Button* EventSystem::FindButtonAt(Vec2 screen) {
  Graphic* hit = Raycast(screen);
  if (!hit) return nullptr;
  Button* button = hit->GetComponentInParent<Button>();
  return button && button->IsInteractable() ? button : nullptr;
}

void EventSystem::PointerDown(Vec2 screen) {
  pressOverUi_ = Raycast(screen) != nullptr;
  Button* button = FindButtonAt(screen);
  pressed_ = button;
  if (button) button->SetPressedLook(true);
}

void EventSystem::PointerMove(Vec2 screen) {
  Button* button = pressed_.Get();
  if (button) button->SetPressedLook(FindButtonAt(screen) == button);
}

void EventSystem::PointerUp(Vec2 screen) {
  Button* button = pressed_.Get();
  pressed_ = nullptr;
  pressOverUi_ = false;
  if (!button) return;
  button->SetPressedLook(false);
  if (FindButtonAt(screen) == button) button->Press();
}

void EventSystem::RunPhase() {
  // A window resized since the last frame: hit testing needs the new layout.
  CanvasSystem::Current().FitScreens();
  Vec2 at = Input::GetPointerPosition();
  if (Input::GetPointerDown()) {
    PointerDown(at);
  } else if (Input::GetPointer()) {
    PointerMove(at);
  }
  // A tap shorter than a frame has both edges in one frame.
  if (Input::GetPointerUp()) PointerUp(at);
}

}  // namespace engine
