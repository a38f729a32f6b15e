// An officer on foot: starts behind the runner and runs after it through the street with its
// navigation agent, half again as fast while more than 30 units away. Outside the run it stops
// and its running animation slows to an idle-like pace.
#pragma once

#include "game/police/PoliceObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"
#include "platform/motion/NavMeshAgent.h"
#include "platform/render/Animator.h"

namespace game {

class Police : public PoliceObject {
  SS_OBJECT(Police, PoliceObject)

 public:
  static constexpr float FAR_DISTANCE = 30.0f;
  static constexpr float FAR_SPEED_FACTOR = 1.5f;
  static constexpr float ACCELERATION_FACTOR = 5.0f;
  static constexpr float IDLE_ANIMATION_SPEED = 0.3f;

  Police() { receivesFrameUpdates_ = true; }

  void Fields(engine::FieldVisitor& v) override;

  // Puts the officer at `pos` at once (a jump, no path).
  void Init(engine::Vec3 pos);

  // Designer data.
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Animator> anim;

 protected:
  void OnUpdate() override;

 private:
  void Chase(engine::NavMeshAgent& navigation, engine::Vec3 runner, float gameSpeed);
};

}  // namespace game
