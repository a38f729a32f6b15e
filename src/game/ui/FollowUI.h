// Keeps a screen element on a world object: after all frame updates (so after movement and the
// camera) it projects the target's position, plus an offset in the target's own axes, through
// the main camera. Without a target the element stays where it is.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vec3.h"

namespace game {

class FollowUI : public engine::Component {
  SS_OBJECT(FollowUI, engine::Component)

 public:
  FollowUI() = default;

  void Fields(engine::FieldVisitor& v) override;

  void SetTarget(engine::Transform* value) { target = value; }

  // Designer data.
  engine::Ref<engine::Transform> target;
  engine::Vec3 targetWorldOffset;

 protected:
  void OnLateUpdate() override;
};

}  // namespace game
