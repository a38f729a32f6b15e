// Canvas list, screen fitting, layout rebuilds and the drawing-order walk.
#include "platform/render/ui/CanvasSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/render/ui/Canvas.h"
#include "platform/render/ui/CanvasGroup.h"
#include "platform/render/ui/EventSystem.h"
#include "platform/render/ui/Graphic.h"
#include "platform/render/ui/LayoutRebuilder.h"
#include "platform/render/ui/RectTransform.h"

namespace engine {

CanvasSystem& CanvasSystem::Current() { return Engine::Current().System<CanvasSystem>(); }

void CanvasSystem::RunPhase() {
  FitScreens();
  RebuildLayouts();
}

void CanvasSystem::Add(Canvas& canvas) {
  canvases_.push_back(&canvas);
  canvas.FitScreen(Screen::Size());
  // Where there is a canvas, presses are looked for.
  EventSystem::Current();
}

void CanvasSystem::Remove(Canvas& canvas) {
  auto it = std::find(canvases_.begin(), canvases_.end(), &canvas);
  if (it != canvases_.end()) canvases_.erase(it);
}

const std::vector<Canvas*>& CanvasSystem::RootCanvases() {
  // Re-sorted every call: a sorting order is plain data that may change at any time, and there
  // are only a handful of canvases.
  roots_.clear();
  for (Canvas* c : canvases_) {
    if (c->IsRootCanvas()) roots_.push_back(c);
  }
  std::stable_sort(roots_.begin(), roots_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots_;
}

void CanvasSystem::FitScreens() {
  Vec2 screen = Screen::Size();
  for (size_t i = 0; i < canvases_.size(); ++i) canvases_[i]->FitScreen(screen);
}

void CanvasSystem::RebuildLayouts() {
  for (size_t i = 0; i < canvases_.size(); ++i) {
    if (canvases_[i]->IsRootCanvas()) LayoutRebuilder::RebuildTree(canvases_[i]->GetRectTransform());
  }
}

void CanvasSystem::CollectGraphics(const Canvas& canvas, std::vector<DrawnGraphic>& out) const {
  Collect(canvas.gameObject(), DrawnGraphic{}, out);
}

void CanvasSystem::Collect(const GameObject& object, DrawnGraphic inherited,
                           std::vector<DrawnGraphic>& out) const {
  if (!object.GetActiveInHierarchy()) return;
  for (const auto& c : object.Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->GetType().IsA(CanvasGroup::StaticType())) {
      static_cast<const CanvasGroup&>(*c).Apply(inherited.groupAlpha, inherited.interactable,
                                                inherited.blocksRaycasts);
    }
  }
  for (const auto& c : object.Components()) {
    if (!c->IsActiveAndEnabled() || !c->GetType().IsA(Graphic::StaticType())) continue;
    DrawnGraphic drawn = inherited;
    drawn.graphic = static_cast<Graphic*>(c.get());
    out.push_back(drawn);
  }
  for (const auto& child : object.Children()) Collect(*child, inherited, out);
}

}  // namespace engine
