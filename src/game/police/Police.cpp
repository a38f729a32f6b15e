// An officer on foot: the chase.
#include "game/police/Police.h"

#include "game/flow/GameManager.h"
#include "game/police/PoliceSightLine.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"

#include <algorithm>
#include <optional>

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
  engine::Vec3 position = transform().GetPosition();
  float distance = engine::Distance(player.transform().GetPosition(), position);
  // Far behind: half again as fast. Nearer: the runner's pace plus a catch-up that grows with
  // the way to his place beside the runner, so he comes up where he can be seen.
  float catchUp = std::min(FAR_SPEED_FACTOR - 1.0f, engine::Distance(target, position) / CATCH_UP_RANGE);
  float speed = gameSpeed * (distance > FAR_DISTANCE ? FAR_SPEED_FACTOR : 1.0f + catchUp);
  // Where he stands in the police frame, unless he has just stepped aside.
  std::optional<engine::Vec3> local;
  if (frame) local = KeepOutOfSightLine(*frame, sight, place, frame->InverseTransformPoint(position));
  navigation.speed = speed;
  navigation.acceleration = ACCELERATION_FACTOR * speed;
  navigation.SetDestination(frame ? AroundCars(*frame, place, target, local, speed) : target);
}

// Where to run this frame: to his place (`target` in the world), or, when a police car stands
// on the way there, to the clear side of it first.
engine::Vec3 Police::AroundCars(const engine::Transform& frame, engine::Vec3 place, engine::Vec3 target,
                                std::optional<engine::Vec3> local, float speed) const {
  const GameManager* game = GameManager::Instance;
  if (!game || game->GetCarLanes().Count() == 0) return target;
  if (!local) local = frame.InverseTransformPoint(transform().GetPosition());
  engine::Vec3 way = place - *local;
  float length = engine::Length(way);
  if (length < 1e-3f) return target;
  engine::Vec3 next = *local + way * (std::min(length, speed * LOOK_AHEAD_TIME) / length);
  const PoliceCarLanes& cars = game->GetCarLanes();
  return cars.Covers(next) ? frame.TransformPoint(cars.KeepOff(next)) : target;
}

// An officer who has run into the camera's sight line to the runner steps aside at once, to
// the side of his place, clear of the cars. Gives `local`, where he stood, when he stays there.
std::optional<engine::Vec3> Police::KeepOutOfSightLine(const engine::Transform& frame, const PoliceSightLine& sight,
                                                       engine::Vec3 place, engine::Vec3 local) {
  if (!sight.Blocks(local)) return local;
  engine::Vec3 clear = sight.Clear(local, place.x);
  // Not into a police car that stands beside the line.
  if (const GameManager* game = GameManager::Instance) clear = game->GetCarLanes().KeepOff(clear);
  engine::NavMeshAgent* navigation = agent.Get();
  if (!navigation) return local;
  navigation->Warp(frame.TransformPoint(clear));
  return std::nullopt;
}

}  // namespace game
