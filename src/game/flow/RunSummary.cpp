// The trace's summary line.
#include "game/flow/RunSummary.h"

#include "game/dev/RunTrace.h"
#include "game/flow/GameManager.h"
#include "game/services/SaveManager.h"
#include "platform/core/TextFormat.h"

namespace game {

// Each manager is checked on its own, so a missing one only turns its own values into defaults:
// LOBBY, stage 0 and zero amounts without a game, money 0 without a save. The line is written
// either way.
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

std::string RunSummary::Describe() {
  const GameManager* game = GameManager::Instance;
  const SaveManager* save = SaveManager::Instance;
  if (!game) return "No stage was played.";
  // Cleared is tested before death, so a run that is both counts as cleared; any other state
  // without the cleared flag, ENDING included, gives "not finished".
  const char* outcome = game->IsStageCleared()                 ? "cleared"
                        : game->GetState() == GameState::DEATH ? "lost (the runner was caught)"
                                                               : "not finished";
  // Past the early return the game exists, so only the save still needs a fallback.
  return engine::Format("Stage {0} {1}: {2} money (income {3:F0}), {4} goods carried, {5:F1} crime stars.",
                        game->GetCurrentStage(), outcome, save ? save->GetMoney() : 0, game->GetStageIncome(),
                        static_cast<int>(game->GetStuffList().size()), game->GetCrimeStar());
}

}  // namespace game
