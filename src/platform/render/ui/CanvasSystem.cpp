// Canvas list, screen fitting, layout rebuilds and the drawing-order walk.
#include "platform/render/ui/CanvasSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Systems.h"
#include "platform/render/Screen.h"
#include "platform/render/ui/Canvas.h"
#include "platform/render/ui/CanvasGroup.h"
#include "platform/render/ui/EventSystem.h"
#include "platform/render/ui/Graphic.h"
#include "platform/render/ui/LayoutRebuilder.h"
#include "platform/render/ui/RectTransform.h"

#include <algorithm>

namespace engine {

// Room for a dressed stage's canvases with its ending tower (stage 30 has about 110), so the
// ending's canvases switching on do not grow the list mid-run.
CanvasSystem::CanvasSystem() { canvases_.reserve(256); }

CanvasSystem& CanvasSystem::Current() { return Systems::Current().Get<CanvasSystem>(); }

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

void CanvasSystem::AddLayout(Component& layout) { layouts_.push_back(&layout); }

void CanvasSystem::RemoveLayout(Component& layout) {
  auto it = std::find(layouts_.begin(), layouts_.end(), &layout);
  if (it != layouts_.end()) layouts_.erase(it);
}

const std::vector<Canvas*>& CanvasSystem::RootCanvases() {
  // Re-sorted every call: a sorting order is plain data that may change at any time. An
  // insertion sort: stable, in place (no buffer), and there are only a handful of canvases.
  roots_.clear();
  for (Canvas* c : canvases_) {
    if (c->IsRootCanvas()) roots_.push_back(c);
  }
  for (size_t i = 1; i < roots_.size(); ++i) {
    Canvas* c = roots_[i];
    size_t j = i;
    for (; j > 0 && roots_[j - 1]->sortingOrder > c->sortingOrder; --j) roots_[j] = roots_[j - 1];
    roots_[j] = c;
  }
  return roots_;
}

void CanvasSystem::FitScreens() {
  Vec2 screen = Screen::Size();
  // Twice a frame over every canvas, most of them panels in the world: those are passed over here.
  for (size_t i = 0; i < canvases_.size(); ++i) {
    if (canvases_[i]->IsScreenSpace()) canvases_[i]->FitScreen(screen);
  }
}

RectTransform* CanvasSystem::RebuiltRect(const Component& layout, int& depth) {
  // Held by a live root canvas: the topmost canvas above (or on) the object is enabled.
  const Canvas* top = nullptr;
  depth = 0;
  for (const GameObject* o = &layout.gameObject(); o; o = o->GetParent(), ++depth) {
    if (const Canvas* c = o->GetComponent<Canvas>()) top = c;
  }
  if (!top || !top->IsActiveAndEnabled()) return nullptr;
  return layout.gameObject().GetComponent<RectTransform>();
}

void CanvasSystem::RebuildLayouts() {
  layoutBoxes_.clear();
  for (const Component* layout : layouts_) {
    LayoutBox box;
    box.rect = RebuiltRect(*layout, box.depth);
    if (box.rect) layoutBoxes_.push_back(box);
  }
  // The deepest first, so a box that holds a fitted box sees its final size; in place, as
  // there are few of them.
  for (size_t i = 1; i < layoutBoxes_.size(); ++i) {
    LayoutBox box = layoutBoxes_[i];
    size_t j = i;
    for (; j > 0 && layoutBoxes_[j - 1].depth < box.depth; --j) layoutBoxes_[j] = layoutBoxes_[j - 1];
    layoutBoxes_[j] = box;
  }
  for (size_t i = 0; i < layoutBoxes_.size(); ++i) {
    // A fitter and a layout group on one object rebuild it once.
    bool seen = false;
    for (size_t k = 0; k < i && !seen; ++k) seen = layoutBoxes_[k].rect == layoutBoxes_[i].rect;
    if (!seen) LayoutRebuilder::RebuildBox(*layoutBoxes_[i].rect);
  }
}

void CanvasSystem::CollectGraphics(const Canvas& canvas, std::vector<DrawnGraphic>& out) const {
  Collect(canvas.gameObject(), DrawnGraphic{}, out);
}

void CanvasSystem::Collect(const GameObject& object, DrawnGraphic inherited, std::vector<DrawnGraphic>& out) const {
  if (!object.GetActiveInHierarchy()) return;
  for (const auto& c : object.Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->GetType().IsA(CanvasGroup::StaticType())) {
      static_cast<const CanvasGroup&>(*c).Apply(inherited.groupAlpha, inherited.interactable, inherited.blocksRaycasts);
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
