// Stealing-run costs: the peak load of a run (stage 30 with all its street content, the top star
// grade with the full police force of 16 officers, 9 cars and 6 helicopters, 150 goods on the
// tower) with its median and worst frame; how a frame grows with the goods carried; and one
// theft (the ledger, the flight onto the tower, the price label, a star change without a grade
// change) once the pools are warm. All report allocations per iteration.
#include "AllocationCounter.h"
#include "FrameMeter.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerUnit.h"
#include "game/runner/Stuff.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/services/DataDirectory.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCarried = 150;
constexpr int kLastStage = 30;

// A scratch folder for saved progress.
class ScratchData {
 public:
  ScratchData() : root_(fs::temp_directory_path() / ("snatch-bench-stealing-" + std::to_string(::getpid()))) {
    fs::create_directories(root_);
    engine::DataDirectory::Set(root_.string());
  }
  ~ScratchData() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

 private:
  fs::path root_;
};

// The game scene in a run on the last stage with all its street content, at grade 5 reached
// one grade at a time.
class StealingRun {
 public:
  StealingRun() {
    engine.GetResources().SetRoot(SS_DEFAULT_ASSETS_DIR);
    engine.GetSceneManager().LoadScene("Scenes/Game");
    engine.Step(kFrame);
    game = game::GameManager::Instance;
    game->LoadStage(kLastStage, false);
    game->GameStart();
    for (float stars : {20.0f, 80.0f, 100.0f, 100.0f, 100.0f}) game->AddStar(stars);
    runner = game->GetPlayerUnit();
  }

  // A good of the stage, standing beside the street until it is taken.
  game::Stuff& MakeStuff(int i) {
    const auto* prefab = engine::Resources::Get<engine::Prefab>("Prefabs/Stuff");
    engine::GameObject* copy = prefab->Instantiate(&game->GetStageObject()->transform());
    auto* stuff = copy->GetComponent<game::Stuff>();
    stuff->ChangeType(static_cast<game::StuffType>(i % 6));
    copy->transform().SetPosition(runner->transform().GetPosition() + engine::Vec3{-8, 2, 20});
    return *stuff;
  }
  // A frame with the runner held at the start of the street: everything else (walkers, police,
  // the tower's sway, the HUD) runs, but no theft, sale or obstacle changes the load.
  void Step() {
    engine.Step(kFrame);
    runner->distanceTravelled = 0.0f;
  }
  // A timed frame: a function of its own, so a profiler can collect only these
  // (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*StealingRun::Frame*').
  [[gnu::noinline]] void Frame() { Step(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }

  ScratchData data;
  engine::Engine engine;
  game::GameManager* game = nullptr;
  game::PlayerUnit* runner = nullptr;
};

// Steals `count` goods in batches of ten, two frames apart, then lets the flights land, the
// labels go back and every vehicle reach its place.
void FillTower(StealingRun& run, int count) {
  for (int i = 0; i < count; ++i) {
    run.game->AddStuff(run.MakeStuff(i));
    if (i % 10 == 9) run.Frames(2);
  }
  run.Frames(120);
}

// The load as it stood while timed: the force, the tower, and the live objects and volumes.
void ReportLoad(benchmark::State& state, const StealingRun& run) {
  state.counters["officers"] = static_cast<double>(run.game->PoliceCount(game::PoliceType::HUMAN));
  state.counters["cars"] = static_cast<double>(run.game->PoliceCount(game::PoliceType::CAR));
  state.counters["helicopters"] = static_cast<double>(run.game->PoliceCount(game::PoliceType::HELICOPTER));
  state.counters["goods"] = static_cast<double>(run.game->GetStuffList().size());
  state.counters["volumes"] = static_cast<double>(engine::Physics::Current().VolumeCount());
  state.counters["stage"] = static_cast<double>(run.game->GetCurrentStage());
  if (const engine::Transform* content = run.game->GetStageObject()->transform().Find("Content")) {
    state.counters["street"] = static_cast<double>(content->GetChildCount());
  }
}

// Each iteration is one frame. Besides the mean: the median, the 99.9th percentile and the
// worst wall time of all frames, the worst frame's own processor time, the longest processor
// time of any frame, and the frames switched out by the scheduler (see FrameMeter).
void BM_PeakLoadFrame(benchmark::State& state) {
  StealingRun run;
  FillTower(run, kCarried);
  bench::FrameMeter frames(state);
  bench::AllocationMeter meter(state);
  for (auto _ : state) {
    frames.Start();
    run.Frame();
    frames.Stop();
  }
  meter.Finish();
  frames.Report();
  ReportLoad(state, run);
}
BENCHMARK(BM_PeakLoadFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same frame with 10, 150, 600 and 2,000 goods on the tower.
void BM_FrameWithCarriedGoods(benchmark::State& state) {
  StealingRun run;
  FillTower(run, static_cast<int>(state.range(0)));
  bench::AllocationMeter meter(state);
  for (auto _ : state) run.Frame();
  meter.Finish();
  ReportLoad(state, run);
}
BENCHMARK(BM_FrameWithCarriedGoods)->Arg(10)->Arg(150)->Arg(600)->Arg(2000)->Unit(benchmark::kMicrosecond);

// 512 goods dropped at one spot beside the street (a stage file that piles them up): every two
// of them touch. Each iteration is two frames: in the first they all appear and start touching,
// before the second they are all switched off, which ends every touch.
void BM_GoodsPiledAtOneSpot(benchmark::State& state) {
  StealingRun run;
  std::vector<game::Stuff*> pile;
  for (int64_t i = 0; i < state.range(0); ++i) pile.push_back(&run.MakeStuff(static_cast<int>(i)));
  for (game::Stuff* good : pile) good->gameObject().SetActive(false);
  run.Frames(2);
  size_t contacts = 0;
  for (auto _ : state) {
    for (game::Stuff* good : pile) good->gameObject().SetActive(true);
    run.Frame();
    contacts = engine::Physics::Current().ContactCount();
    for (game::Stuff* good : pile) good->gameObject().SetActive(false);
    run.Frame();
  }
  state.counters["goods"] = static_cast<double>(pile.size());
  state.counters["contacts"] = static_cast<double>(contacts);
}
BENCHMARK(BM_GoodsPiledAtOneSpot)->Arg(512)->Unit(benchmark::kMillisecond);

// A whole run of stage 30 in a fresh game, from the start to the ending screen, as the game
// plays it without steering (saved progress on disk): the run's speed against real time, its
// worst frame, and the heap allocations of its frames after the warm-up (the scene and stage
// load, the start of the run and its first frame), with how many frames allocated.
void BM_WholeStageThirtyRun(benchmark::State& state) {
  constexpr int kRunFrames = 1230;  // the finish comes at about 1,140 and the clearing after it
  for (auto _ : state) {
    state.PauseTiming();
    ScratchData data;
    auto engine = std::make_unique<engine::Engine>();
    engine->GetResources().SetRoot(SS_DEFAULT_ASSETS_DIR);
    game::GameManager::SetFirstStage(kLastStage);
    engine->GetSceneManager().LoadScene("Scenes/Game");
    engine->Step(kFrame);
    game::GameManager& game = *game::GameManager::Instance;
    game.GameStart();
    double seconds = 0.0;
    double worst = 0.0;
    size_t allocations = 0;
    int allocatingFrames = 0;
    size_t allThreadsBefore = 0;
    size_t ownBefore = 0;
    for (int i = 0; i < kRunFrames; ++i) {
      if (i == 1) {
        allThreadsBefore = bench::AllThreadsAllocationCount();
        ownBefore = bench::AllocationCount();
      }
      size_t before = bench::AllocationCount();
      auto start = std::chrono::steady_clock::now();
      state.ResumeTiming();
      engine->Step(kFrame);
      state.PauseTiming();
      double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      seconds += took;
      worst = std::max(worst, took);
      size_t made = bench::AllocationCount() - before;
      if (i > 0 && made > 0) {
        allocations += made;
        ++allocatingFrames;
      }
    }
    state.counters["realtime_x"] = kRunFrames * static_cast<double>(kFrame) / seconds;
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["allocs_after_first"] = static_cast<double>(allocations);
    state.counters["worker_allocs_after_first"] = static_cast<double>(
        (bench::AllThreadsAllocationCount() - allThreadsBefore) - (bench::AllocationCount() - ownBefore));
    state.counters["allocating_frames"] = allocatingFrames;
    state.counters["ending"] = game.GetState() == game::GameState::ENDING ? 1 : 0;
    state.counters["stage"] = game.GetCurrentStage();
    engine.reset();
    game::GameManager::SetFirstStage(std::nullopt);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WholeStageThirtyRun)->Iterations(1)->Unit(benchmark::kMillisecond);

// Goods are stolen in batches of 20 with a few frames between thefts, as in a run; between
// batches they are sold off again. Only the theft itself is timed and counted.
void BM_TheftWithWarmPools(benchmark::State& state) {
  constexpr int kBatch = 20;
  StealingRun run;
  std::vector<game::Stuff*> goods;
  for (int i = 0; i < kBatch; ++i) goods.push_back(&run.MakeStuff(i));
  auto sellBatch = [&] {
    run.game->RemoveStuff(true, kBatch);
    run.Frames(60);  // money icons and labels back in their pools
  };
  for (game::Stuff* good : goods) run.game->AddStuff(*good);  // warms the tower, the list and the pools
  run.Frames(60);
  sellBatch();
  size_t allocations = 0;
  int next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (next == kBatch) {
      sellBatch();
      next = 0;
    }
    run.Frames(3);
    game::Stuff& good = *goods[static_cast<size_t>(next++)];
    size_t before = bench::AllocationCount();
    state.ResumeTiming();
    run.game->AddStuff(good);
    state.PauseTiming();
    allocations += bench::AllocationCount() - before;
    state.ResumeTiming();
  }
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TheftWithWarmPools)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
