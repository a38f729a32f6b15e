// The balance values of one stage, on the root of every stage template: the income ratio
// (a good's stage price is its base price times it) and the star ratio (stars per theft).
// Minimal for now: the two ratios the game reads; the level-tool values come with their tools.
#pragma once

#include "platform/core/Component.h"

namespace game {

class StageHelper : public engine::Component {
  SS_OBJECT(StageHelper, engine::Component)

 public:
  StageHelper() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  float GetIncomeRatio() const { return incomeRatio; }
  float GetStarRatio() const { return starRatio; }

  float incomeRatio = 1.0f;
  float starRatio = 1.0f;
};

}  // namespace game
