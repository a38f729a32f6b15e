// The stage balance values and the merge-group level tool.
#include "game/ending/StageHelper.h"

#include "game/runner/Stuff.h"
#include "game/street/StreetItem.h"
#include "platform/data/FieldVisitor.h"
#include "platform/motion/PathCreator.h"

#include <algorithm>
#include <cmath>

namespace game {

// Gathers the goods and boosts below this object into groups of close neighbours, ordered by
// distance from the start of the path. CalculateMergeGroup rebuilds the list on each call:
// GroupNear assigns the members, their cubes then give the bounds, and the sort reads the centres
// of those bounds, so the steps must keep this order.
SS_DEFINE_TYPE(StageHelper);
SS_BIND_METHOD(StageHelper, CalculateMergeGroup);

namespace {

// A cube of side MERGE_DISTANCE around a member.
engine::Bounds CubeAround(engine::Vec3 position) {
  // Each face is half of MERGE_DISTANCE away, so two members a full distance apart along an axis
  // have cubes that just touch.
  const float side = StageHelper::MERGE_DISTANCE;
  return {position, {side, side, side}};
}

}  // namespace

void StageHelper::MergeGroup::Fields(engine::FieldVisitor& v) {
  v("Stuffs", Stuffs);
  v("Boosts", Boosts);
  v("Bounds", Bounds);
}

void StageHelper::Fields(engine::FieldVisitor& v) {
  v("incomeRatio", incomeRatio);
  v("starRatio", starRatio);
  v("live", live);
  v("expectedTime", expectedTime);
  v("expectedMoney", expectedMoney);
  v("expectedMoneyGrade", expectedMoneyGrade);
  v("expectedStar", expectedStar);
  v("zeroPoint", zeroPoint);
  v("mergeGroups", mergeGroups);
}

engine::Vec3 StageHelper::GetZeroPoint() const {
  engine::PathCreator* path = GetComponent<engine::PathCreator>();
  // Without a path the object's own position serves as the start.
  if (!path) return transform().GetPosition();
  return path->GetPath().GetPointAtTime(0.0f, engine::EndOfPathInstruction::STOP);
}

// The result points into mergeGroups and must be used before another group is added, which may
// move the storage.
StageHelper::MergeGroup* StageHelper::GroupNear(engine::Vec3 position) {
  auto near = [position](const auto& members) {
    return std::any_of(members.begin(), members.end(), [position](const auto& ref) {
      return ref && engine::Distance(ref->transform().GetPosition(), position) <= MERGE_DISTANCE;
    });
  };
  for (MergeGroup& group : mergeGroups) {
    if (near(group.Stuffs) || near(group.Boosts)) return &group;
  }
  return nullptr;
}

// One greedy pass in hierarchy order: goods first, then boosts; each joins the first group with
// a member close enough, so a chain of close members makes one group.
void StageHelper::CalculateMergeGroup() {
  mergeGroups.clear();
  std::vector<Stuff*> goods;
  gameObject().GetComponentsInChildren(goods, true);
  std::vector<StreetItem*> items;
  gameObject().GetComponentsInChildren(items, true);
  for (Stuff* good : goods) {
    engine::Vec3 at = good->transform().GetPosition();
    // A good close to two groups joins the earlier one; the two are not joined together.
    if (MergeGroup* group = GroupNear(at)) {
      group->Stuffs.emplace_back(good);
    } else {
      mergeGroups.push_back({{engine::Ref<Stuff>(good)}, {}, {}});
    }
  }
  for (StreetItem* item : items) {
    if (item->GetItemType() != StreetItemType::BOOST) continue;
    engine::Vec3 at = item->transform().GetPosition();
    if (MergeGroup* group = GroupNear(at)) {
      group->Boosts.emplace_back(item);
    } else {
      mergeGroups.push_back({{}, {engine::Ref<StreetItem>(item)}, {}});
    }
  }
  for (MergeGroup& group : mergeGroups) {
    // The first boost's cube replaces the first good's as the start.
    if (!group.Stuffs.empty()) group.Bounds = CubeAround(group.Stuffs.front()->transform().GetPosition());
    if (!group.Boosts.empty()) group.Bounds = CubeAround(group.Boosts.front()->transform().GetPosition());
    for (const auto& good : group.Stuffs) group.Bounds.Encapsulate(CubeAround(good->transform().GetPosition()));
    for (const auto& boost : group.Boosts) group.Bounds.Encapsulate(CubeAround(boost->transform().GetPosition()));
  }
  zeroPoint = GetZeroPoint();
  const engine::Vec3 from = zeroPoint;
  std::stable_sort(mergeGroups.begin(), mergeGroups.end(), [from](const MergeGroup& a, const MergeGroup& b) {
    // Compares whole units: 12.2 and 12.9 both count as 12, and the stable sort then keeps the
    // order in which the groups were made.
    return std::trunc(engine::Distance(from, a.Bounds.center)) < std::trunc(engine::Distance(from, b.Bounds.center));
  });
}

}  // namespace game
