// Fades and locks a whole branch of the user interface at once: its alpha multiplies every
// graphic below, and it can make the buttons below non-interactable or let presses pass
// through the branch to what lies behind it.
#pragma once

#include "platform/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
  SS_OBJECT(CanvasGroup, Component)

 public:
  CanvasGroup();
  void Fields(FieldVisitor& v) override;

  // Hands this group's values down onto what the groups above gave.
  void Apply(float& alphaInOut, bool& interactableInOut, bool& blocksRaycastsInOut) const;

  // Designer data.
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Starts afresh instead of combining with the groups above.
  bool ignoreParentGroups = false;
};

}  // namespace engine
