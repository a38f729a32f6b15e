// Watching for the end of a run.
#include "game/flow/RunEnd.h"

#include "game/flow/GameManager.h"
#include "platform/time/Time.h"

namespace game {

bool RunEnd::HasEnded() {
  const GameManager* game = GameManager::Instance;
  bool ended = game && (game->IsStageCleared() || game->GetState() == GameState::DEATH);
  if (!ended) {
    // Dropping the stamp here makes a later end settle afresh: first seen at 40 with 3 seconds to
    // settle, it reports true from 43 on.
    endedAt_ = -1.0f;
    return false;
  }
  float now = engine::Time::GameTime();
  if (endedAt_ < 0.0f) endedAt_ = now;
  return now - endedAt_ >= settleSeconds_;
}

}  // namespace game
