// The balance values of one stage, on the root of every stage template beside its path: the
// income ratio (a good's stage price is its base price times it) and the star ratio (stars per
// theft). A run reads only these two. The rest serves the level designers: analysis values the
// tools fill in, and the merge groups, the clusters of goods and speed boosts that lie close
// together, in order from the start of the path (CalculateMergeGroup, a level tool).
#pragma once

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace game {

class Stuff;
class StreetItem;

class StageHelper : public engine::Component {
  SS_OBJECT(StageHelper, engine::Component)

 public:
  static constexpr float MERGE_DISTANCE = 15.0f;
  // The money a stage's score tower reaches beyond the best income its stage is meant to pay,
  // so a lucky run still climbs rather than stopping at the top tier (the stage generator
  // builds each tower to the top of its ramp bands plus this).
  static constexpr float BONUS = 151.0f;

  // Goods and boosts within MERGE_DISTANCE of one another, and the box around them.
  struct MergeGroup {
    std::vector<engine::Ref<Stuff>> Stuffs;
    std::vector<engine::Ref<StreetItem>> Boosts;
    engine::Bounds Bounds;
    void Fields(engine::FieldVisitor& v);
  };

  StageHelper() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  float GetIncomeRatio() const { return incomeRatio; }
  float GetStarRatio() const { return starRatio; }
  // The start of the stage path on the same object (the object's own position without one).
  engine::Vec3 GetZeroPoint() const;
  // Level tool: rebuilds `mergeGroups` and `zeroPoint`.
  void CalculateMergeGroup();

  // Designer data.
  float incomeRatio = 1.0f;
  float starRatio = 1.0f;
  // The stage ships: stage verification fails when it leaves its band of the intended ramp. A
  // stage in the works (false) is verified and reported, but fails nothing.
  bool live = false;
  // Level-tool results: stage verification stores what a good player (the bot's best policy)
  // did on the stage, averaged over its seeds: seconds from the start to the end of the path,
  // the income, that income's grade title ("Nothing" to "Grand Thief") and the peak crime stars.
  float expectedTime = 0.0f;
  float expectedMoney = 0.0f;
  std::string expectedMoneyGrade;
  float expectedStar = 0.0f;
  engine::Vec3 zeroPoint;
  std::vector<MergeGroup> mergeGroups;

 private:
  // The first group, in list order, with a member within MERGE_DISTANCE of `position`.
  MergeGroup* GroupNear(engine::Vec3 position);
};

}  // namespace game
