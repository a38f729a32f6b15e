// Rectangles from anchors, and keeping anchored positions when parents resize.
#include "platform/render/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"

#include <algorithm>

namespace engine {

// Computes an element's rectangle from its parent's size and keeps its anchored position in step
// with its Transform. Until OnCreate the anchored position is a stored field; afterwards it is
// read as the local position minus a stored reference point, and Place writes it back as reference
// plus anchored position. Changing the anchors, pivot or size follows one order: read the anchored
// position, change the field, place again, then refresh the children, whose references depend on
// this rectangle.
SS_DEFINE_TYPE(RectTransform);

RectTransform::RectTransform() { receivesFrameUpdates_ = false; }

void RectTransform::Fields(FieldVisitor& v) {
  // Saving a live element writes where it is now, not where it was loaded.
  if (placed_) anchoredPosition_ = GetAnchoredPosition();
  v("anchorMin", anchorMin_);
  v("anchorMax", anchorMax_);
  v("pivot", pivot_);
  v("anchoredPosition", anchoredPosition_);
  v("sizeDelta", sizeDelta_);
  // The visitor may have changed the fields above, so a placed element is put where they now say.
  if (placed_) Place(anchoredPosition_);
}

RectTransform& RectTransform::Require(GameObject& object) {
  if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
  return *object.AddComponent<RectTransform>();
}

void RectTransform::OnCreate() {
  placed_ = true;
  Place(anchoredPosition_);
}

RectTransform* RectTransform::GetParentRect() const {
  GameObject* parent = gameObject().GetParent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::GetRect() const {
  Vec2 parentSize;
  if (const RectTransform* parent = GetParentRect()) parentSize = parent->GetSize();
  Vec2 size{parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
  const RectTransform* parent = GetParentRect();
  if (!parent) return {};
  Rect p = parent->GetRect();
  Vec2 at{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
          anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {p.x + p.width * at.x, p.y + p.height * at.y};
}

void RectTransform::RebaseIfReparented() const {
  const Transform* parent = transform().GetParent();
  // Comparing the objects is not enough: a reference that was set but now yields null would equal
  // having no parent, so WasSet is checked as well.
  if (placedParent_.GetObject() == parent && placedParent_.WasSet() == (parent != nullptr)) return;
  placedParent_.Set(parent);
  placedReference_ = AnchorReference();
}

Vec2 RectTransform::GetAnchoredPosition() const {
  if (!placed_) return anchoredPosition_;
  RebaseIfReparented();
  Vec3 local = transform().GetLocalPosition();
  // Uses the stored reference, not a fresh one. After a parent's resize a fresh one would already
  // include the change, and the old anchored position would be lost.
  return Vec2{local.x, local.y} - placedReference_;
}

void RectTransform::Place(Vec2 anchored) {
  // Parent and reference are stored together, so the next RebaseIfReparented finds the same parent
  // and leaves the reference alone.
  placedParent_.Set(transform().GetParent());
  placedReference_ = AnchorReference();
  Vec3 local = transform().GetLocalPosition();
  Vec2 at = placedReference_ + anchored;
  if (local.x != at.x || local.y != at.y) transform().SetLocalPosition({at.x, at.y, local.z});
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  if (placed_) {
    Place(p);
  } else {
    anchoredPosition_ = p;
  }
}

void RectTransform::RefreshLayout() {
  // This moves the element although it seems to set what it reads: the read uses the old
  // reference, and Place computes a new one. With reference 50 and local x 60 the anchored x is
  // 10; if the reference becomes 80, the local x becomes 90.
  if (placed_) Place(GetAnchoredPosition());
  RefreshChildren();
}

void RectTransform::RefreshChildren() {
  for (const auto& child : gameObject().Children()) {
    if (auto* rect = child->GetComponent<RectTransform>()) rect->RefreshLayout();
  }
}

void RectTransform::SetAnchorMin(Vec2 a) { SetAnchors(a, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 a) { SetAnchors(anchorMin_, a); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Vec2 anchored = GetAnchoredPosition();
  anchorMin_ = min;
  anchorMax_ = max;
  if (placed_) Place(anchored);
  RefreshChildren();
}

void RectTransform::SetPivot(Vec2 p) {
  Vec2 anchored = GetAnchoredPosition();
  pivot_ = p;
  if (placed_) Place(anchored);
  RefreshChildren();
}

void RectTransform::SetSizeDelta(Vec2 s) {
  // An unchanged size stops here, which spares refreshing the whole subtree.
  if (s == sizeDelta_) return;
  Vec2 anchored = GetAnchoredPosition();
  sizeDelta_ = s;
  // With stretched anchors the reference point depends on the size of the anchor box only, so
  // the element itself stays; its children's references move with the new rectangle.
  if (placed_) Place(anchored);
  RefreshChildren();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vec2 parentSize;
  if (const RectTransform* parent = GetParentRect()) parentSize = parent->GetSize();
  Vec2 delta = sizeDelta_;
  if (axis == Axis::HORIZONTAL) {
    // Solves the size formula of GetRect for the delta: a size of 300 where the anchors span 200
    // needs 100. The delta is negative when the anchors span more than the size asked for.
    delta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  } else {
    delta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  }
  SetSizeDelta(delta);
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  Rect r = GetRect();
  const Transform& t = transform();
  return {t.TransformPoint({r.XMin(), r.YMin(), 0}), t.TransformPoint({r.XMin(), r.YMax(), 0}),
          t.TransformPoint({r.XMax(), r.YMax(), 0}), t.TransformPoint({r.XMax(), r.YMin(), 0})};
}

Rect RectTransform::GetWorldRect() const {
  std::array<Vec3, 4> c = GetWorldCorners();
  Vec2 min{c[0].x, c[0].y};
  // Starting from a corner instead of zero keeps the origin out of the box.
  Vec2 max = min;
  for (const Vec3& p : c) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  return Rect::MinMax(min, max);
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
  // An element scaled to nothing (a popping star at scale 0) has no area to hit.
  Vec3 s = transform().GetLossyScale();
  // The conversion into local space below would also have to divide by this scale.
  if (s.x == 0.0f || s.y == 0.0f) return false;
  // The point is given the depth of the element's own position before it is taken into local
  // space.
  Vec3 local = transform().InverseTransformPoint({point.x, point.y, transform().GetPosition().z});
  return GetRect().Contains({local.x, local.y});
}

}  // namespace engine
