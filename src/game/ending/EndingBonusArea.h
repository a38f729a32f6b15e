// A floor tile of the ending stage's bonus row. Crossing it during the finish pays its bonus
// and hands part of the carried goods over (the runner's contact handler does both).
#pragma once

#include "platform/core/Component.h"

namespace game {

class EndingBonusArea : public engine::Component {
  SS_OBJECT(EndingBonusArea, engine::Component)

 public:
  EndingBonusArea() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  float GetMoneyValue() const { return money; }

  // Level tool: the tile's text shows its bonus; the guides label it with one decimal.
  void OnValidate();
  void OnDrawGizmos();

  // Designer data.
  float money = 10.0f;
};

}  // namespace game
