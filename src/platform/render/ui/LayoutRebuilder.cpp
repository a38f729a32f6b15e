// Deepest-first application of content size fitters and layout groups.
#include "platform/render/ui/LayoutRebuilder.h"

#include "platform/core/GameObject.h"
#include "platform/render/ui/ContentSizeFitter.h"
#include "platform/render/ui/Graphic.h"
#include "platform/render/ui/LayoutGroup.h"
#include "platform/render/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {

// Sizes and arranges boxes by their content, and tells what size an element asks for. Live finds
// the first active and enabled component of a type, so a disabled fitter or group counts as
// absent. The preferred-size queries go to a live LayoutGroup, which asks them again for the
// children it controls, so nested groups are measured recursively.
template <class T>
T* Live(const GameObject& object) {
  for (const auto& c : object.Components()) {
    if (c->IsActiveAndEnabled() && c->GetType().IsA(T::StaticType())) return static_cast<T*>(c.get());
  }
  return nullptr;
}

}  // namespace

float LayoutRebuilder::GetPreferredWidth(RectTransform& rect) {
  GameObject& object = rect.gameObject();
  if (const LayoutGroup* group = Live<LayoutGroup>(object)) return group->GetPreferredWidth();
  // Tells a graphic that prefers 0 from an element without graphics, which keeps its present size.
  bool found = false;
  float preferred = 0.0f;
  for (const auto& c : object.Components()) {
    if (!c->IsActiveAndEnabled() || !c->GetType().IsA(Graphic::StaticType())) continue;
    preferred = std::max(preferred, static_cast<const Graphic&>(*c).GetPreferredWidth());
    found = true;
  }
  return found ? preferred : rect.GetSize().x;
}

float LayoutRebuilder::GetPreferredHeight(RectTransform& rect, float width) {
  GameObject& object = rect.gameObject();
  if (const LayoutGroup* group = Live<LayoutGroup>(object)) return group->GetPreferredHeight(width);
  bool found = false;
  float preferred = 0.0f;
  for (const auto& c : object.Components()) {
    if (!c->IsActiveAndEnabled() || !c->GetType().IsA(Graphic::StaticType())) continue;
    preferred = std::max(preferred, static_cast<const Graphic&>(*c).GetPreferredHeight(width));
    found = true;
  }
  return found ? preferred : rect.GetSize().y;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  GameObject& object = rect.gameObject();
  if (!object.GetActiveInHierarchy()) return;
  // Children come before the box itself, because its fitter and group read their sizes. A child
  // without a RectTransform ends the descent, so nothing below it is rebuilt.
  for (const auto& child : object.Children()) {
    if (auto* childRect = child->GetComponent<RectTransform>()) ForceRebuildLayoutImmediate(*childRect);
  }
  RebuildBox(rect);
}

void LayoutRebuilder::RebuildBox(RectTransform& rect) {
  GameObject& object = rect.gameObject();
  const ContentSizeFitter* fitter = Live<ContentSizeFitter>(object);
  LayoutGroup* group = Live<LayoutGroup>(object);
  // The width is fitted before the height, which is then asked for at the width just set. In the
  // other order a wrapping text would be measured at its old width.
  if (fitter && fitter->horizontalFit == FitMode::PREFERRED_SIZE) {
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::HORIZONTAL, GetPreferredWidth(rect));
  }
  if (fitter && fitter->verticalFit == FitMode::PREFERRED_SIZE) {
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::VERTICAL, GetPreferredHeight(rect, rect.GetSize().x));
  }
  // Arranging comes last, as it aligns the children inside the box's final size.
  if (group) group->Arrange();
}

}  // namespace engine
