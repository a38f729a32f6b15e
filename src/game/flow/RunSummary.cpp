// The trace's summary line.
#include "game/flow/RunSummary.h"

#include "game/flow/GameManager.h"
#include "game/dev/RunTrace.h"
#include "game/services/SaveManager.h"

namespace game {

void RunSummary::Write() {
  const GameManager* game = GameManager::Instance;
  const SaveManager* save = SaveManager::Instance;
  GameState state = game ? game->GetState() : GameState::LOBBY;
  RunTrace::Write("summary", {{"stage", game ? game->GetCurrentStage() : 0},
                              {"state", engine::EnumName(state)},
                              {"money", save ? save->GetMoney() : 0},
                              {"stars", game ? game->GetCrimeStar() : 0.0f},
                              {"income", game ? game->GetStageIncome() : 0.0f},
                              {"goods", game ? static_cast<int>(game->GetStuffList().size()) : 0}});
}

}  // namespace game
