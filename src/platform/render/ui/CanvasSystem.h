// The canvases of the running engine and what they draw. At the end of every frame screen
// canvases are fitted to the window and boxes that size themselves to their content are
// rebuilt, so the renderer and the next frame's presses see the final layout. Only those boxes
// are visited (content size fitters and layout groups join a list of their own when enabled),
// so a large interface with few such boxes costs next to nothing. The walk of a
// canvas gives its graphics in hierarchy order (a later one draws over an earlier one) with
// the alpha, interactability and press blocking its canvas groups hand down.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Vec2.h"

#include <vector>

namespace engine {

class Canvas;
class Component;
class GameObject;
class RectTransform;
class Graphic;

class CanvasSystem : public EngineSystem {
 public:
  struct DrawnGraphic {
    Graphic* graphic = nullptr;
    // Alpha of the canvas groups above, multiplied down.
    float groupAlpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };

  CanvasSystem();
  static CanvasSystem& Current();

  FramePhase Phase() const override { return FramePhase::EndOfFrame; }
  void RunPhase() override;

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // Content size fitters and layout groups, while enabled on an active object.
  void AddLayout(Component& layout);
  void RemoveLayout(Component& layout);
  // Enabled root canvases, lowest sorting order first (in enable order among equals).
  const std::vector<Canvas*>& RootCanvases();

  // Fits every screen canvas to the screen size (when it changed).
  void FitScreens();
  // Sizes every content-fitted box and lays out every layout group of the live canvases.
  void RebuildLayouts();

  // The active, enabled graphics under `canvas` in drawing order (appended to `out`).
  void CollectGraphics(const Canvas& canvas, std::vector<DrawnGraphic>& out) const;

 private:
  void Collect(const GameObject& object, DrawnGraphic inherited, std::vector<DrawnGraphic>& out) const;

  // A box to rebuild, and how deep it sits (deepest first).
  struct LayoutBox {
    int depth = 0;
    RectTransform* rect = nullptr;
  };
  // The rect transform of `layout`'s object when a live root canvas holds it, else none.
  static RectTransform* RebuiltRect(const Component& layout, int& depth);

  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> roots_;
  std::vector<Component*> layouts_;
  std::vector<LayoutBox> layoutBoxes_;
};

}  // namespace engine
