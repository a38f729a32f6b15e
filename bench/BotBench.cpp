// The autoplay bot's costs: verifying all thirty stages with the best policy and one seed
// (whole headless runs in fresh engines, as snatch-level verify plays them; process CPU time,
// with the simulated game time per second of wall time), and the bot's planning of one frame
// on the last stage (reading the moving street and solving the plan), timed alone while the
// bot plays the run, with its allocations.
#include "AllocationCounter.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/BotRun.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerUnit.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/DataDirectory.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kStages = 30;

void BM_VerifyAllStagesBestOneSeed(benchmark::State& state) {
  const game::BotPolicy best = *game::BotPolicy::ByName("best");
  double slowest = 1e9;
  double simulated = 0.0;
  double wall = 0.0;
  int finished = 0;
  for (auto _ : state) {
    for (int stage = 1; stage <= kStages; ++stage) {
      game::BotRunRequest request;
      request.stage = stage;
      request.policy = best;
      request.assets = SS_DEFAULT_ASSETS_DIR;
      game::BotRunRecord record = game::BotRun::Play(request);
      const double seconds = static_cast<double>(record.frames) * static_cast<double>(request.dt);
      slowest = std::min(slowest, seconds / record.wallSeconds);
      simulated += seconds;
      wall += record.wallSeconds;
      finished += record.finished ? 1 : 0;
    }
  }
  state.counters["finished"] = benchmark::Counter(finished, benchmark::Counter::kAvgIterations);
  state.counters["game_s/wall_s"] = simulated / wall;
  state.counters["slowest_stage_x"] = slowest;
}
BENCHMARK(BM_VerifyAllStagesBestOneSeed)->MeasureProcessCPUTime()->Iterations(1)->Unit(benchmark::kSecond);

// Stage 30 played by the bot; a second view and planner, built from the same live stage,
// plan each frame again where the timer sees only them.
class StageThirtyRun {
 public:
  StageThirtyRun() : data_(fs::temp_directory_path() / ("snatch-bench-bot-" + std::to_string(::getpid()))) {
    fs::create_directories(data_);
    engine::DataDirectory::Set(data_.string());
    engine_.GetResources().SetRoot(SS_DEFAULT_ASSETS_DIR);
    game::GameManager::SetFirstStage(kStages);
    game::AutoPlayer::Install({best_, 1, true});
    engine_.GetSceneManager().LoadScene("Scenes/Game");
    Restart();
  }
  ~StageThirtyRun() {
    std::error_code ignored;
    fs::remove_all(data_, ignored);
  }
  StageThirtyRun(const StageThirtyRun&) = delete;
  StageThirtyRun& operator=(const StageThirtyRun&) = delete;

  // One frame of the run; a run that ended starts again.
  void Frame() {
    engine_.Step(kFrame);
    game::GameManager& game = *game::GameManager::Instance;
    if (game.GetState() != game::GameState::GAME) Restart();
  }
  game::LanePlanner::Plan Plan() {
    game::GameManager& game = *game::GameManager::Instance;
    game::PlayerUnit& runner = *game.GetPlayerUnit();
    view_.Refresh(kFrame);
    return planner_.Make(view_, game::AutoPlayer::ReadRunner(game, runner), best_);
  }
  size_t Targets() const { return view_.Targets().size(); }

 private:
  void Restart() {
    game::GameManager& game = *game::GameManager::Instance;
    game.LoadStage(kStages, false);
    for (int i = 0; i < 3 && game.GetState() != game::GameState::GAME; ++i) engine_.Step(kFrame);
    engine::RandomGenerator random;
    view_.Build(*game.GetStageObject(), game.GetPlayerUnit()->path->GetPath(), 0.0f, random);
    planner_.Reset();
  }

  fs::path data_;
  engine::LogCapture quiet_;
  engine::Engine engine_;
  game::BotPolicy best_ = *game::BotPolicy::ByName("best");
  game::StreetView view_;
  game::LanePlanner planner_;
};

void BM_BotPlanningAFrameOnStageThirty(benchmark::State& state) {
  StageThirtyRun run;
  for (int i = 0; i < 120; ++i) run.Frame();
  size_t allocations = 0;
  for (auto _ : state) {
    run.Frame();
    const size_t before = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run.Plan());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    allocations += bench::AllocationCount() - before;
  }
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["targets"] = static_cast<double>(run.Targets());
}
BENCHMARK(BM_BotPlanningAFrameOnStageThirty)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
