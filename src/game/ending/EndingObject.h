// The ending stage beyond the far end of the street, which the finish walks the runner across.
// Minimal for now: its four marker points are transforms placed in the stage template; the
// bonus tiles, the round platform and the score tower come with the ending stage itself.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game {

class EndingObject : public engine::Component {
  SS_OBJECT(EndingObject, engine::Component)

 public:
  EndingObject() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  // Where the ending area begins, the end of its bonus zone, the foot of the money tower and
  // the top of the tower's base where the runner lands.
  engine::Vec3 GetEndPos() const { return PointOf(endPoint); }
  engine::Vec3 GetBonusEndPos() const { return PointOf(bonusEndPoint); }
  engine::Vec3 GetMoneyPos() const { return PointOf(moneyPoint); }
  engine::Vec3 GetMoneyFirstPos() const { return PointOf(moneyFirstPoint); }

  engine::Ref<engine::Transform> endPoint;
  engine::Ref<engine::Transform> bonusEndPoint;
  engine::Ref<engine::Transform> moneyPoint;
  engine::Ref<engine::Transform> moneyFirstPoint;

 private:
  engine::Vec3 PointOf(const engine::Ref<engine::Transform>& marker) const;
};

}  // namespace game
