// Combining canvas groups down the hierarchy.
#include "platform/render/ui/CanvasGroup.h"

#include "platform/core/MathUtil.h"
#include "platform/data/FieldVisitor.h"

namespace engine {

// Folds one group's alpha and flags into values handed down from above, so a caller must apply
// groups from the outermost inwards.
SS_DEFINE_TYPE(CanvasGroup);

CanvasGroup::CanvasGroup() { receivesFrameUpdates_ = false; }

void CanvasGroup::Fields(FieldVisitor& v) {
  v("alpha", alpha);
  v("interactable", interactable);
  v("blocksRaycasts", blocksRaycasts);
  v("ignoreParentGroups", ignoreParentGroups);
}

void CanvasGroup::Apply(float& alphaInOut, bool& interactableInOut, bool& blocksRaycastsInOut) const {
  float a = Clamp01(alpha);
  if (ignoreParentGroups) {
    alphaInOut = a;
    interactableInOut = interactable;
    blocksRaycastsInOut = blocksRaycasts;
    return;
  }
  // Two nested groups of alpha 0.5 give 0.25 when starting from 1. A flag once false stays false
  // until a group that ignores its parents.
  alphaInOut *= a;
  interactableInOut = interactableInOut && interactable;
  blocksRaycastsInOut = blocksRaycastsInOut && blocksRaycasts;
}

}  // namespace engine
