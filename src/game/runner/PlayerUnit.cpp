// The runner: stage start, run start and end, and the movement and turning of every frame.
#include "game/runner/PlayerUnit.h"

#include "game/dev/RunTrace.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/services/ObjectPool.h"
#include "platform/data/FieldVisitor.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/time/Time.h"

namespace game {

SS_DEFINE_TYPE(PlayerUnit);
SS_BIND_METHOD(PlayerUnit, Death);

void PlayerUnit::Fields(engine::FieldVisitor& v) {
  v("pathRoot", pathRoot);
  v("endOfPathRule", endOfPathRule);
  v("splitAreaMask", splitAreaMask);
  v("anim", anim);
  v("rb", rb);
  v("col", col);
  v("stuffRoot", stuffRoot);
  v("magnetTrigger", magnetTrigger);
  v("boostTrail", boostTrail);
  v("policeRoot", policeRoot);
}

engine::Quat PlayerUnit::HeadingOf(engine::Quat rotation) {
  return engine::Quat::Euler(0.0f, rotation.Heading(), 0.0f);
}

void PlayerUnit::OnStart() {
  if (TriggerEvent* magnet = magnetTrigger.Get()) {
    magnet->onTriggerEnter = [this](engine::Collider& other) { MagnetSteal(other); };
  }
  std::vector<engine::Renderer*> found;
  gameObject().GetComponentsInChildren(found, false);
  renderers.assign(found.begin(), found.end());
  // The hit flash tints each renderer's own material; the copies are made now, not at the first hit.
  for (engine::Renderer* render : found) render->GetMaterial();
}

void PlayerUnit::Init(engine::PathCreator* stagePath) {
  transform().SetLocalPosition(engine::Vec3::Zero());
  path = stagePath;
  distanceTravelled = 0.0f;
  if (stagePath && pathRoot) {
    const engine::BezierPath& p = stagePath->GetPath();
    pathRoot->SetPositionAndRotation(p.GetPointAtTime(0.0f, endOfPathRule),
                                     HeadingOf(p.GetRotationAtTime(0.0f, endOfPathRule)));
  }
  if (engine::Animator* a = anim.Get()) {
    a->SetBool("Hold", false);
    a->SetTrigger("Idle");
  }
  isItemMagnet = false;
  isItemBoost = false;
  if (engine::GameObject* trail = boostTrail.Get()) trail->SetActive(false);
  if (TriggerEvent* magnet = magnetTrigger.Get()) magnet->gameObject().SetActive(false);
  // Facing the lobby camera, which looks at the runner from ahead.
  transform().SetLocalRotation(engine::Quat::LookRotation(engine::Vec3::Back()));
  if (engine::Rigidbody* body = rb.Get()) body->SetKinematic(true);
}

void PlayerUnit::GameStart() {
  if (engine::Animator* a = anim.Get()) a->SetTrigger("Run");
  transform().SetLocalRotation(engine::Quat::LookRotation(engine::Vec3::Forward()));
  if (engine::Rigidbody* body = rb.Get()) body->SetKinematic(false);
}

void PlayerUnit::GameEnd() {
  if (engine::Rigidbody* body = rb.Get()) body->SetKinematic(true);
  // The finish walks the runner from wherever it is; a jump still in the air would fight it.
  itemJumpTween.Kill();
}

void PlayerUnit::Clear() {
  engine::Transform* root = policeRoot.Get();
  if (!root || !ObjectPool::Instance) return;
  int count = root->GetChildCount();
  for (int i = 0; i < count && root->GetChildCount() > 0; ++i) {
    ObjectPool::Instance->AddPool(&root->GetChild(0)->gameObject());
  }
}

void PlayerUnit::Death() {
  if (engine::Animator* a = anim.Get()) a->SetTrigger("Death");
}

void PlayerUnit::AddStuff(Stuff& stuff) {
  if (StuffRoot* root = stuffRoot.Get()) root->AddStuff(stuff);
  if (engine::Animator* a = anim.Get()) a->SetBool("Hold", true);
}

void PlayerUnit::RemoveStuff(const std::vector<engine::Ref<Stuff>>& removeList) {
  if (StuffRoot* root = stuffRoot.Get()) root->RemoveStuff(removeList);
  size_t carried = GameManager::Instance ? GameManager::Instance->GetStuffList().size() : 0;
  if (engine::Animator* a = anim.Get()) a->SetBool("Hold", carried > removeList.size());
}

void PlayerUnit::OnUpdate() {
  GameManager* game = GameManager::Instance;
  if (!game) return;
  engine::PathCreator* creator = path.Get();
  if (game->GetState() == GameState::GAME) {
    if (creator) Advance(creator->GetPath());
    if (splitArea) FollowGround();
  }
  // Read again: the frame in which the run ends still turns.
  GameState state = game->GetState();
  if ((state == GameState::GAME || state == GameState::ENDING) && creator) TurnWithPath(creator->GetPath());
}

void PlayerUnit::Advance(const engine::BezierPath& stagePath) {
  GameManager& game = *GameManager::Instance;
  float speed = game.GetMoveSpeed() * (isItemBoost ? BOOST_FACTOR : 1.0f);
  distanceTravelled += speed * engine::Time::DeltaTime();
  if (engine::Transform* root = pathRoot.Get()) {
    root->SetPosition(stagePath.GetPointAtDistance(distanceTravelled, endOfPathRule));
  }
  if (distanceTravelled / stagePath.GetLength() > 1.0f) {
    RunTrace::Write("end", {{"distance", distanceTravelled}, {"length", stagePath.GetLength()}});
    game.GameEnd();
  }
}

// Inside a split area the runner keeps to the ground below it: a ray from 30 units above,
// 100 units down, finds ground between 30 above and 70 below.
void PlayerUnit::FollowGround() {
  engine::Vec3 from = transform().GetPosition() + engine::Vec3::Up() * 30.0f;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from, engine::Vec3::Down(), 100.0f, splitAreaMask, hit)) return;
  engine::Vec3 p = transform().GetPosition();
  p.y = hit.point.y;
  transform().SetPosition(p);
}

// Slopes never tilt the runner or the camera: both take only the path's heading, and the
// camera keeps the pitch its designer gave it.
void PlayerUnit::TurnWithPath(const engine::BezierPath& stagePath) {
  engine::Quat heading = HeadingOf(stagePath.GetRotationAtDistance(distanceTravelled, endOfPathRule));
  if (engine::Transform* root = pathRoot.Get()) root->SetRotation(heading);
  if (CameraManager::Instance) {
    if (engine::VirtualCamera* cam = CameraManager::Instance->GetCurrentVirtualCamera()) {
      engine::Transform& t = cam->transform();
      t.SetEulerAngles({t.GetEulerAngles().x, heading.Heading(), 0.0f});
    }
  }
  if (TriggerEvent* magnet = magnetTrigger.Get()) magnet->transform().SetPosition(transform().GetPosition());
}

}  // namespace game
