// A stretch of the path with its own ground, inside which the runner keeps to the ground found
// by a downward ray. Minimal for now: the game manager collects these when a stage loads; the
// trigger volume and the ground model come with the street content.
#pragma once

#include "platform/core/Component.h"

namespace game {

class StreetSplitArea : public engine::Component {
  SS_OBJECT(StreetSplitArea, engine::Component)

 public:
  StreetSplitArea() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  float GetRelationX() const { return relationX; }

  float relationX = 0.0f;
};

}  // namespace game
