// An officer on foot: the chase.
#include "game/police/Police.h"

#include "game/flow/GameManager.h"
#include "game/police/PoliceSightLine.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"

#include <algorithm>

namespace game {

SS_DEFINE_TYPE(Police);

void Police::Fields(engine::FieldVisitor& v) {
  PoliceObject::Fields(v);
  v("agent", agent);
  v("anim", anim);
}

void Police::Init(engine::Vec3 pos) {
  if (engine::NavMeshAgent* navigation = agent.Get()) {
    navigation->Warp(pos);
  } else {
    transform().SetPosition(pos);
  }
}

void Police::OnUpdate() {
  const GameManager* game = GameManager::Instance;
  engine::NavMeshAgent* navigation = agent.Get();
  const PlayerUnit* player = game ? game->GetPlayerUnit() : nullptr;
  if (!navigation || !player) return;
  engine::Animator* animator = anim.Get();
  if (game->GetState() == GameState::GAME) {
    // Nothing moves the runner or the camera during the chase of one officer.
    const PoliceSightLine sight = PoliceSightLine::Now();
    Chase(*navigation, *player, sight, game->GetOfficerPlace(*this, sight), game->GetMoveSpeed());
    if (animator) animator->speed = 1.0f;
    return;
  }
  navigation->ResetPath();
  if (animator) animator->speed = IDLE_ANIMATION_SPEED;
}

void Police::Chase(engine::NavMeshAgent& navigation, const PlayerUnit& player, const PoliceSightLine& sight,
                   engine::Vec3 place, float gameSpeed) {
  const engine::Transform* frame = player.GetPathRoot();
  engine::Vec3 target = frame ? frame->TransformPoint(place) : player.transform().GetPosition();
  float distance = engine::Distance(player.transform().GetPosition(), transform().GetPosition());
  // Far behind: half again as fast. Nearer: the runner's pace plus a catch-up that grows with
  // the way to his place beside the runner, so he comes up where he can be seen.
  float catchUp =
      std::min(FAR_SPEED_FACTOR - 1.0f, engine::Distance(target, transform().GetPosition()) / CATCH_UP_RANGE);
  float speed = gameSpeed * (distance > FAR_DISTANCE ? FAR_SPEED_FACTOR : 1.0f + catchUp);
  KeepOutOfSightLine(player, sight, place);
  navigation.speed = speed;
  navigation.acceleration = ACCELERATION_FACTOR * speed;
  navigation.SetDestination(frame ? AroundCars(*frame, place, speed) : target);
}

// Where to run this frame: to his place, or, when a police car stands on the way there, to the
// clear side of it first.
engine::Vec3 Police::AroundCars(const engine::Transform& frame, engine::Vec3 place, float speed) const {
  const GameManager* game = GameManager::Instance;
  engine::Vec3 target = frame.TransformPoint(place);
  if (!game || game->GetCarLanes().Count() == 0) return target;
  engine::Vec3 local = frame.InverseTransformPoint(transform().GetPosition());
  engine::Vec3 way = place - local;
  float length = engine::Length(way);
  if (length < 1e-3f) return target;
  engine::Vec3 next = local + way * (std::min(length, speed * LOOK_AHEAD_TIME) / length);
  const PoliceCarLanes& cars = game->GetCarLanes();
  return cars.Covers(next) ? frame.TransformPoint(cars.KeepOff(next)) : target;
}

// An officer who has run into the camera's sight line to the runner steps aside at once, to
// the side of his place, clear of the cars.
void Police::KeepOutOfSightLine(const PlayerUnit& player, const PoliceSightLine& sight, engine::Vec3 place) {
  const engine::Transform* frame = player.GetPathRoot();
  if (!frame) return;
  engine::Vec3 local = frame->InverseTransformPoint(transform().GetPosition());
  if (!sight.Blocks(local)) return;
  engine::Vec3 clear = sight.Clear(local, place.x);
  // Not into a police car that stands beside the line.
  if (const GameManager* game = GameManager::Instance) clear = game->GetCarLanes().KeepOff(clear);
  if (engine::NavMeshAgent* navigation = agent.Get()) navigation->Warp(frame->TransformPoint(clear));
}

}  // namespace game
