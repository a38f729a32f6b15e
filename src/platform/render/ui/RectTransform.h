// The rectangle of a user-interface element, kept beside its Transform. Anchors are fractions
// of the parent's rectangle, so a layout adapts to the window size; the Transform stays the one
// place that holds the element's position, so tweens that move it and the anchored position
// always agree. On a screen canvas world positions are screen pixels, origin bottom left.
//
// The element's rectangle, in its own units relative to its pivot:
//   size = parent size * (anchorMax - anchorMin) + sizeDelta
// and its pivot sits at the anchor reference point plus the anchored position, where the
// reference point is the anchors' box in the parent taken at this element's pivot.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/render/ui/Rect.h"

#include <array>

namespace engine {

class RectTransform : public Component {
  SS_OBJECT(RectTransform, Component)

 public:
  enum class Axis { HORIZONTAL, VERTICAL };

  RectTransform();
  void Fields(FieldVisitor& v) override;

  // The element's rect transform, added when the object has none yet.
  static RectTransform& Require(GameObject& object);

  Vec2 GetAnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 a);
  Vec2 GetAnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 a);
  // Both anchors at once, keeping the anchored position.
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 GetPivot() const { return pivot_; }
  void SetPivot(Vec2 p);
  Vec2 GetAnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  Vec2 GetSizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 s);
  // Sets the size along one axis whatever the anchors are (a fitter sizing a box to its text).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in the element's own units, relative to its pivot.
  Rect GetRect() const;
  Vec2 GetSize() const { return GetRect().Size(); }
  // Corners in world space (screen pixels on a screen canvas): bottom left, top left, top right,
  // bottom right.
  std::array<Vec3, 4> GetWorldCorners() const;
  // The world-space box around the corners, in x and y.
  Rect GetWorldRect() const;
  // True when the world point, dropped onto the element's plane, lies inside its rectangle.
  bool ContainsWorldPoint(Vec2 point) const;

  // The parent's rect transform, if the parent is a user-interface element.
  RectTransform* GetParentRect() const;
  // Re-places this element and everything below it after a parent's rectangle changed:
  // anchored positions are kept, local positions follow.
  void RefreshLayout();

 private:
  void OnCreate() override;

  // The anchor reference point in the parent's local units.
  Vec2 AnchorReference() const;
  // Moves the stored reference to the current parent without moving the element (after it was
  // given a new parent, which keeps the world position).
  void RebaseIfReparented() const;
  void Place(Vec2 anchored);
  void RefreshChildren();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  // Read from data and applied when the element is created; after that the Transform holds it.
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100.0f, 100.0f};

  bool placed_ = false;
  mutable Vec2 placedReference_;
  mutable ObjectRef placedParent_;
};

}  // namespace engine
