// Sizes its box to what it holds: the text or image on the same object, or the children that
// a layout group beside it arranges. Applied at the end of every frame, and at once by
// LayoutRebuilder::ForceRebuildLayoutImmediate.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/EnumInfo.h"

namespace engine {

enum class FitMode { UNCONSTRAINED, PREFERRED_SIZE };
SS_ENUM(FitMode, UNCONSTRAINED, PREFERRED_SIZE);

class ContentSizeFitter : public Component {
  SS_OBJECT(ContentSizeFitter, Component)

 public:
  ContentSizeFitter();
  void Fields(FieldVisitor& v) override;

  // Designer data.
  FitMode horizontalFit = FitMode::PREFERRED_SIZE;
  FitMode verticalFit = FitMode::UNCONSTRAINED;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
