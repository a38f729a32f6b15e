// Preferred sizes and placement of a row or column of children.
#include "platform/render/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/data/FieldVisitor.h"
#include "platform/render/ui/CanvasSystem.h"
#include "platform/render/ui/LayoutRebuilder.h"
#include "platform/render/ui/RectTransform.h"

#include <algorithm>
#include <limits>

namespace engine {

// Measures and places the active children of a row or column. ContentSize totals what ChildSize
// gives for each child, the preferred sizes add the padding, and Arrange aligns the block by that
// total before stepping a cursor through the children. The two loops must skip the same children
// and use the same sizes, or the block would be aligned by a total it does not have. Enabling and
// disabling enter the group in the current CanvasSystem's layouts and take it out again.
SS_DEFINE_ABSTRACT_TYPE(LayoutGroup);

LayoutGroup::LayoutGroup() { receivesFrameUpdates_ = false; }

void LayoutGroup::OnEnable() { CanvasSystem::Current().AddLayout(*this); }

void LayoutGroup::OnDisable() { CanvasSystem::Current().RemoveLayout(*this); }

void LayoutGroup::Fields(FieldVisitor& v) {
  v("paddingLeft", paddingLeft);
  v("paddingRight", paddingRight);
  v("paddingTop", paddingTop);
  v("paddingBottom", paddingBottom);
  v("spacing", spacing);
  v("childAlignment", childAlignment);
  v("childControlWidth", childControlWidth);
  v("childControlHeight", childControlHeight);
}

// The width is settled first because the preferred height is asked for at that width. An axis that
// is not controlled keeps the child's present size.
Vec2 LayoutGroup::ChildSize(RectTransform& child, float innerWidth) const {
  Vec2 current = child.GetSize();
  float width = childControlWidth ? LayoutRebuilder::GetPreferredWidth(child) : current.x;
  // In a column a wrapping text wraps at the column's width.
  if (childControlWidth && !horizontal_) width = std::min(width, innerWidth);
  float height = childControlHeight ? LayoutRebuilder::GetPreferredHeight(child, width) : current.y;
  return {width, height};
}

Vec2 LayoutGroup::ContentSize(float innerWidth) const {
  float along = 0.0f;
  float across = 0.0f;
  int count = 0;
  for (const auto& child : gameObject().Children()) {
    auto* rect = child->GetComponent<RectTransform>();
    if (!rect || !child->GetActiveSelf()) continue;
    Vec2 size = ChildSize(*rect, innerWidth);
    along += horizontal_ ? size.x : size.y;
    across = std::max(across, horizontal_ ? size.y : size.x);
    ++count;
  }
  // Spacing lies only between children: three children with spacing 10 add 20, a single one adds
  // nothing.
  if (count > 1) along += spacing * static_cast<float>(count - 1);
  return horizontal_ ? Vec2{along, across} : Vec2{across, along};
}

float LayoutGroup::GetPreferredWidth() const {
  // The largest float as inner width keeps a column from clamping its children, so this is the
  // unwrapped width.
  return ContentSize(std::numeric_limits<float>::max()).x + paddingLeft + paddingRight;
}

float LayoutGroup::GetPreferredHeight(float width) const {
  return ContentSize(width - paddingLeft - paddingRight).y + paddingTop + paddingBottom;
}

void LayoutGroup::Arrange() {
  auto* own = GetComponent<RectTransform>();
  if (!own) return;
  Rect box = own->GetRect();
  Rect inner{box.x + paddingLeft, box.y + paddingBottom, box.width - paddingLeft - paddingRight,
             box.height - paddingTop - paddingBottom};
  Vec2 content = ContentSize(inner.width);
  // Relies on the anchors being numbered in rows of three from the top left: 5 gives 5 % 3 = 2 and
  // 5 / 3 = 1, so right and middle.
  int anchor = static_cast<int>(childAlignment);
  float alignX = static_cast<float>(anchor % 3) * 0.5f;         // 0 left, 0.5 centre, 1 right
  float alignY = 1.0f - static_cast<float>(anchor / 3) * 0.5f;  // 1 top, 0.5 middle, 0 bottom
  // The run of children starts where the alignment puts the whole block.
  float cursorX = inner.x + (inner.width - content.x) * alignX;
  // Y grows upwards, so the cursor starts at the block's top edge and moves down. With an inner
  // height of 100, content of 60 and middle alignment it starts 20 below the top.
  float cursorY = inner.YMax() - (inner.height - content.y) * (1.0f - alignY);
  for (const auto& child : gameObject().Children()) {
    auto* rect = child->GetComponent<RectTransform>();
    if (!rect || !child->GetActiveSelf()) continue;
    Vec2 size = ChildSize(*rect, inner.width);
    if (childControlWidth) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::HORIZONTAL, size.x);
    if (childControlHeight) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::VERTICAL, size.y);
    Vec2 min;
    if (horizontal_) {
      // Across the row each child is aligned by its own height, not by that of the tallest child.
      min = {cursorX, inner.y + (inner.height - size.y) * alignY};
      cursorX += size.x + spacing;
    } else {
      min = {inner.x + (inner.width - size.x) * alignX, cursorY - size.y};
      cursorY -= size.y + spacing;
    }
    Vec2 pivot = rect->GetPivot();
    Vec3 local = child->transform().GetLocalPosition();
    // A local position is where the pivot sits, so the pivot's share of the size is added to the
    // lower-left corner: 10 + 0.5 * 80 = 50. The depth is kept.
    Vec3 at{min.x + pivot.x * size.x, min.y + pivot.y * size.y, local.z};
    if (at.x != local.x || at.y != local.y) child->transform().SetLocalPosition(at);
  }
}

}  // namespace engine
