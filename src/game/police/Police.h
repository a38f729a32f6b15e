// An officer on foot: starts behind the runner and runs after it through the street with its
// navigation agent, half again as fast while more than 30 units away, then up to his place
// beside and a little behind the runner (the game manager gives it), never standing in the
// camera's sight line to him. Outside the run it stops and its running animation slows to an
// idle-like pace.
#pragma once

#include "game/police/PoliceObject.h"
#include "game/police/PoliceSightLine.h"
#include "game/runner/PlayerUnit.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"
#include "platform/motion/NavMeshAgent.h"
#include "platform/render/Animator.h"

#include <optional>

namespace game {

class Police : public PoliceObject {
  SS_OBJECT(Police, PoliceObject)

 public:
  static constexpr float FAR_DISTANCE = 30.0f;
  static constexpr float FAR_SPEED_FACTOR = 1.5f;
  static constexpr float ACCELERATION_FACTOR = 5.0f;
  static constexpr float IDLE_ANIMATION_SPEED = 0.3f;
  // Within 30 units the officer runs faster than the runner by the way to his place over this.
  static constexpr float CATCH_UP_RANGE = 20.0f;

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
  void Chase(engine::NavMeshAgent& navigation, const PlayerUnit& player, const PoliceSightLine& sight,
             engine::Vec3 place, float gameSpeed);
  std::optional<engine::Vec3> KeepOutOfSightLine(const engine::Transform& frame, const PoliceSightLine& sight,
                                                 engine::Vec3 place, engine::Vec3 local);
  engine::Vec3 AroundCars(const engine::Transform& frame, engine::Vec3 place, engine::Vec3 target,
                          std::optional<engine::Vec3> local, float speed) const;
  // How far ahead along his way an officer looks for a car to go round, in seconds of running.
  static constexpr float LOOK_AHEAD_TIME = 0.05f;
};

}  // namespace game
