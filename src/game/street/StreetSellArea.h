// A market stall beside the street where carried goods are sold. Minimal for now: the side it
// stands on and its police bounds, which the game manager collects when a stage loads; selling
// itself comes with the street content.
#pragma once

#include "game/street/SellAreaDirection.h"
#include "platform/core/Bounds.h"
#include "platform/core/Component.h"

namespace game {

class StreetSellArea : public engine::Component {
  SS_OBJECT(StreetSellArea, engine::Component)

 public:
  StreetSellArea() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  float GetSellRatio() const { return sellRatio; }
  SellAreaDirection GetDirection() const { return dir; }
  engine::Bounds GetPoliceBounds() const { return policeBounds; }

  SellAreaDirection dir = SellAreaDirection::LEFT;
  float sellRatio = 1.0f;
  engine::Bounds policeBounds;
};

}  // namespace game
