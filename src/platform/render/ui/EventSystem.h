// Presses on the screen canvases. Each frame, in the input phase, it reads the pointer and
// sends a completed press (down and up over the same button) to the top-most interactable
// button under it: canvases of higher sorting order first, then later graphics in hierarchy
// order. Graphics that take presses block what lies behind them, whether they belong to a
// button or not, unless a canvas group lets presses through.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/render/ui/CanvasSystem.h"

#include <vector>

namespace engine {

class Button;
class Graphic;

class EventSystem : public EngineSystem {
 public:
  EventSystem();
  static EventSystem& Current();

  FramePhase Phase() const override { return FramePhase::Input; }
  void RunPhase() override;

  // The top-most graphic that takes presses at a screen pixel (origin bottom left), or none.
  Graphic* Raycast(Vec2 screen);
  // The interactable button a press at this pixel reaches, or none.
  Button* FindButtonAt(Vec2 screen);

  // The pointer went down, or up, at a pixel.
  void PointerDown(Vec2 screen);
  void PointerUp(Vec2 screen);
  // The pointer moved while held: the pressed look follows whether it is still over the button.
  void PointerMove(Vec2 screen);

  // True while the current press started over the interface (game controls ignore it).
  bool IsPointerOverUi() const { return pressOverUi_; }
  // The button the held pointer went down on, or none.
  Button* GetPressedButton() const;

 private:
  std::vector<CanvasSystem::DrawnGraphic> drawn_;
  Ref<Button> pressed_;
  bool pressOverUi_ = false;
};

}  // namespace engine
