// The base of HorizontalLayoutGroup and VerticalLayoutGroup: arranges the active children of
// its box in a row or a column, in hierarchy order, with padding and spacing, aligned inside the box;
// it can size the children to their preferred sizes. Its own preferred size is what the
// arranged children need, which a content size fitter beside it takes (a badge that grows
// with its number).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vec2.h"
#include "platform/render/ui/TextLayout.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
  SS_OBJECT(LayoutGroup, Component)

 public:
  LayoutGroup();
  void Fields(FieldVisitor& v) override;

  // What the active children need, with padding and spacing; the height for a box this wide.
  float GetPreferredWidth() const;
  float GetPreferredHeight(float width) const;
  // Places (and sizes, when controlled) the active children inside the box.
  void Arrange();

  // Designer data.
  float paddingLeft = 0.0f;
  float paddingRight = 0.0f;
  float paddingTop = 0.0f;
  float paddingBottom = 0.0f;
  float spacing = 0.0f;
  TextAnchor childAlignment = TextAnchor::MIDDLE_CENTER;
  bool childControlWidth = true;
  bool childControlHeight = true;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  bool horizontal_ = true;

 private:
  // A child's size in the layout, for an inner box this wide.
  Vec2 ChildSize(RectTransform& child, float innerWidth) const;
  // The children's sizes added along the axis (with spacing) and the largest across it.
  Vec2 ContentSize(float innerWidth) const;
};

}  // namespace engine
