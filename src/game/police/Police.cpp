// An officer on foot: the chase.
#include "game/police/Police.h"

#include "game/flow/GameManager.h"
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
    Chase(*navigation, player->transform().GetPosition(), game->GetMoveSpeed());
    if (animator) animator->speed = 1.0f;
    return;
  }
  navigation->ResetPath();
  if (animator) animator->speed = IDLE_ANIMATION_SPEED;
}

void Police::Chase(engine::NavMeshAgent& navigation, engine::Vec3 runner, float gameSpeed) {
  float distance = engine::Distance(runner, transform().GetPosition());
  float speed = distance > FAR_DISTANCE ? FAR_SPEED_FACTOR * gameSpeed : gameSpeed;
  navigation.speed = speed;
  navigation.acceleration = ACCELERATION_FACTOR * speed;
  navigation.SetDestination(runner);
}

}  // namespace game
