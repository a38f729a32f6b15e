// An officer on foot: the chase.
#include "game/police/Police.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/police/PoliceSightLine.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"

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
    Chase(*navigation, *player, game->GetOfficerPlace(*this), game->GetMoveSpeed());
    if (animator) animator->speed = 1.0f;
    return;
  }
  navigation->ResetPath();
  if (animator) animator->speed = IDLE_ANIMATION_SPEED;
}

void Police::Chase(engine::NavMeshAgent& navigation, const PlayerUnit& player, engine::Vec3 place, float gameSpeed) {
  const engine::Transform* frame = player.GetPathRoot();
  engine::Vec3 target = frame ? frame->TransformPoint(place) : player.transform().GetPosition();
  float distance = engine::Distance(player.transform().GetPosition(), transform().GetPosition());
  // Far behind: half again as fast. Nearer: the runner's pace plus a catch-up that grows with
  // the way to his place beside the runner, so he comes up where he can be seen.
  float catchUp = std::min(FAR_SPEED_FACTOR - 1.0f, engine::Distance(target, transform().GetPosition()) / CATCH_UP_RANGE);
  float speed = gameSpeed * (distance > FAR_DISTANCE ? FAR_SPEED_FACTOR : 1.0f + catchUp);
  KeepOutOfSightLine(player, place);
  navigation.speed = speed;
  navigation.acceleration = ACCELERATION_FACTOR * speed;
  navigation.SetDestination(target);
}

// An officer who has run into the camera's sight line to the runner steps aside at once, to
// the side of his place.
void Police::KeepOutOfSightLine(const PlayerUnit& player, engine::Vec3 place) {
  const engine::Transform* frame = player.GetPathRoot();
  if (!frame) return;
  engine::Vec3 local = frame->InverseTransformPoint(transform().GetPosition());
  const PoliceSightLine sight = PoliceSightLine::Now();
  if (!sight.Blocks(local)) return;
  if (engine::NavMeshAgent* navigation = agent.Get()) navigation->Warp(frame->TransformPoint(sight.Clear(local, place.x)));
}

}  // namespace game
