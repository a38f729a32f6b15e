// The pedestrian: its walk, its theft and its level tools.
#include "game/street/StreetHuman.h"

#include "game/flow/GameManager.h"
#include "game/services/Util.h"
#include "platform/data/FieldVisitor.h"
#include "platform/motion/RoutineWait.h"
#include "platform/motion/Tweens.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace game {

// Runs a pedestrian from waiting through walking to being robbed. OnStart launches a routine that
// polls for the runner and then starts the walk tween. StealStuff ends both, whichever stage they
// have reached, plays the pull or push, and passes the good to the game manager. The static list
// of active pedestrians is kept by OnEnable and OnDisable alone.
SS_DEFINE_TYPE(StreetHuman);
SS_BIND_METHOD(StreetHuman, OnValidate);
SS_BIND_METHOD(StreetHuman, AutoField);
SS_BIND_METHOD(StreetHuman, OnDrawGizmos);

namespace {

constexpr float kCheckInterval = 0.1f;
constexpr float kPullDistance = 5.0f;
constexpr float kPushDistance = 30.0f;
constexpr float kFlyTime = 0.5f;

}  // namespace

void StreetHuman::Fields(engine::FieldVisitor& v) {
  StreetObject::Fields(v);
  v("anim", anim);
  v("stuff", stuff);
  v("stuffType", stuffType);
  v("isMove", isMove);
  v("moveDirection", moveDirection);
}

std::vector<StreetHuman*> StreetHuman::active_;

void StreetHuman::OnEnable() { active_.push_back(this); }

void StreetHuman::OnDisable() { std::erase(active_, this); }

void StreetHuman::OnStart() {
  if ((stuffType == StuffType::PHONE || stuffType == StuffType::GOLD) && anim) anim->SetInteger("Idle", 1);
  if (isMove) {
    // WalkRoutine takes its token from this source, so the source must be in place before the
    // call.
    moveToken = engine::CancellationSource();
    WalkRoutine();
  }
}

void StreetHuman::OnDestroy() { moveToken.Cancel(); }

void StreetHuman::Fire(const char* trigger) {
  if (engine::Animator* a = anim.Get()) a->SetTrigger(trigger);
}

bool StreetHuman::IsRunnerNear() const {
  const GameManager* game = GameManager::Instance;
  // Outside a run, or with no runner yet, the answer is "not near", so the walk routine goes on
  // polling instead of ending.
  if (!game || game->GetState() != GameState::GAME || !game->GetPlayerUnit()) return false;
  engine::Vec3 runner = game->GetPlayerUnit()->transform().GetPosition();
  return engine::Distance(runner, transform().GetPosition()) < MOVE_DETECT_DISTANCE;
}

engine::Routine StreetHuman::WalkRoutine() {
  engine::CancellationToken token = moveToken.Token();
  while (!IsRunnerNear()) co_await engine::Delay(kCheckInterval, token);
  StartWalk();
}

void StreetHuman::StartWalk() {
  Fire("Walk");
  engine::Vec3 direction = transform().Forward();
  if (moveDirection == MoveDirection::BACK) direction = -direction;
  // The target is fixed once, here: from z = 50 facing +z the walk ends at z = 250, or at z = -150
  // for BACK.
  moveTween = engine::Tweens::Move(transform(), transform().GetPosition() + direction * MOVE_DISTANCE, MOVE_TIME);
}

void StreetHuman::StealStuff(bool isMagnet) {
  Stuff* good = stuff.Get();
  if (isTrigger || !good) return;
  // The cancel stops a walk that has not begun and the kill one under way, which would otherwise
  // move the transform against the pull or push tween.
  moveToken.Cancel();
  moveTween.Kill();
  engine::Vec3 towardsRunner;
  if (GameManager* game = GameManager::Instance; game && game->GetPlayerUnit()) {
    towardsRunner = game->GetPlayerUnit()->transform().GetPosition() - transform().GetPosition();
  }
  // Height is dropped so the pedestrian turns without tilting and is pulled or pushed level: an
  // offset of (3, 10, 4) becomes (3, 0, 4).
  towardsRunner.y = 0.0f;
  if (isMagnet) {
    Pull(towardsRunner);
  } else {
    Push(towardsRunner);
  }
  if (engine::SqrLength(towardsRunner) > 0.0f) {
    engine::Tweens::Rotate(transform(), engine::Quat::LookRotation(engine::Normalize(towardsRunner)), kFlyTime);
  }
  // Marked first: the ledger's own calls may reach this pedestrian again.
  isTrigger = true;
  // `good` still holds the pointer for the call below.
  stuff = nullptr;
  if (GameManager::Instance) GameManager::Instance->AddStuff(*good);
}

void StreetHuman::Pull(engine::Vec3 towardsRunner) {
  Fire("Pull");
  engine::Vec3 target = transform().GetPosition() + engine::Normalize(towardsRunner) * kPullDistance;
  engine::Tweens::Move(transform(), target, kFlyTime).SetEase(engine::Ease::OUT_SINE);
}

void StreetHuman::Push(engine::Vec3 towardsRunner) {
  Fire("Push");
  // With the runner towards +z, the landing point is 30 units towards -z, then set onto the ground
  // there.
  engine::Vec3 target = GroundBelow(transform().GetPosition() - engine::Normalize(towardsRunner) * kPushDistance);
  engine::Tweens::Jump(transform(), target, 5.0f, 1, kFlyTime).SetEase(engine::Ease::OUT_SINE);
}

engine::Vec3 StreetHuman::GroundBelow(engine::Vec3 p) {
  engine::RaycastHit hit;
  // Starting above `p` also finds ground that rises up to 5 units over it; the ray ends 995 units
  // below `p`.
  if (engine::Physics::Raycast(p + engine::Vec3::Up() * 5.0f, engine::Vec3::Down(), 1000.0f, engine::LayerMask::All(),
                               hit)) {
    return hit.point;
  }
  return p;
}

// ---------------------------------------------------------------------------------------------
// Level tools
// ---------------------------------------------------------------------------------------------

void StreetHuman::OnValidate() {
  if (Stuff* good = stuff.Get()) good->ChangeType(stuffType);
}

void StreetHuman::AutoField() {
  // Inactive children are searched too, and references set by hand are replaced.
  anim = gameObject().GetComponentInChildren<engine::Animator>(true);
  stuff = gameObject().GetComponentInChildren<Stuff>(true);
}

void StreetHuman::OnDrawGizmos() {
  if (!isMove) return;
  const char* label = moveDirection == MoveDirection::FORWARD ? "Move(F)" : "Move(B)";
  Util::GizmoText(label, transform().GetPosition(), engine::Color::Black(), 14);
}

}  // namespace game
