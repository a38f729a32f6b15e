// A pedestrian along the street holding one good. Running into it steals the good: the
// pedestrian is knocked 30 units away onto the ground and the good flies onto the runner's
// stack. The magnet robs it from a distance instead and pulls it 5 units towards the runner.
// A pedestrian is robbed once. One set to move starts walking 200 units along the street when
// the runner comes within 200 units during a run.
//
// Lifecycle: when it first becomes active it takes its idle pose and, if it moves, starts the
// walk routine, which checks every 100 ms of game time until the runner is near; a theft or the
// pedestrian's destruction cancels that routine.
#pragma once

#include "game/runner/Stuff.h"
#include "game/runner/StuffType.h"
#include "game/street/MoveDirection.h"
#include "game/street/StreetObject.h"
#include "platform/core/Ref.h"
#include "platform/motion/CancellationSource.h"
#include "platform/motion/Routine.h"
#include "platform/motion/Tween.h"
#include "platform/render/Animator.h"

#include <vector>

namespace game {

class StreetHuman : public StreetObject {
  SS_OBJECT(StreetHuman, StreetObject)

 public:
  static constexpr float MOVE_DETECT_DISTANCE = 200.0f;
  static constexpr float MOVE_DISTANCE = 200.0f;
  // 200 units at an average of 12 units per second.
  static constexpr float MOVE_TIME = 16.666666f;

  StreetHuman() : StreetObject(StreetType::HUMAN) {}

  void Fields(engine::FieldVisitor& v) override;

  bool IsTrigger() const { return isTrigger; }
  Stuff* GetStuff() const { return stuff.Get(); }
  bool IsWalking() const { return moveTween.IsActive(); }
  // The pedestrians active now (the police cars swerve round them).
  static const std::vector<StreetHuman*>& Active() { return active_; }

  // Hands the good to the ledger; `isMagnet` pulls the pedestrian in instead of knocking it away.
  // Does nothing for a pedestrian robbed before or holding no good.
  void StealStuff(bool isMagnet);

  // Level tools.
  void OnValidate();
  void AutoField();
  void OnDrawGizmos();

  engine::Ref<engine::Animator> anim;
  engine::Ref<Stuff> stuff;
  StuffType stuffType = StuffType::PHONE;
  bool isMove = false;
  MoveDirection moveDirection = MoveDirection::FORWARD;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Routine WalkRoutine();
  bool IsRunnerNear() const;
  void StartWalk();
  void Pull(engine::Vec3 towardsRunner);
  void Push(engine::Vec3 towardsRunner);
  void Fire(const char* trigger);
  // The ground below `p`, or `p` itself when a ray from 5 units above finds nothing.
  static engine::Vec3 GroundBelow(engine::Vec3 p);

  engine::CancellationSource moveToken;
  engine::Tween moveTween;
  bool isTrigger = false;
  static std::vector<StreetHuman*> active_;
};

}  // namespace game
