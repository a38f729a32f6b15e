// Stealing-run costs: one frame of a run at the top star grade with the full police force
// (16 officers, 9 cars, 6 helicopters) and 150 goods on the tower, and one theft (the ledger, the
// flight onto the tower, the price label, a star change without a grade change) once the pools
// are warm. Both report allocations per iteration.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "AllocationCounter.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerUnit.h"
#include "game/runner/Stuff.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/services/DataDirectory.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCarried = 150;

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

// The game scene in a run on the longest stage, at grade 5 reached one grade at a time.
class StealingRun {
 public:
  StealingRun() {
    engine.GetResources().SetRoot(SS_DEFAULT_ASSETS_DIR);
    engine.GetSceneManager().LoadScene("Scenes/Game");
    engine.Step(kFrame);
    game = game::GameManager::Instance;
    game->LoadStage(29, false);
    // Only the goods the benchmark hands over: the street's own goods, pedestrians, obstacles and
    // pickups would change the tower and the stars while the frame is timed.
    if (engine::Transform* content = game->GetStageObject()->transform().Find("Content")) {
      content->gameObject().SetActive(false);
    }
    game->GameStart();
    for (float stars : {20.0f, 80.0f, 100.0f, 100.0f, 100.0f}) game->AddStar(stars);
    runner = game->GetPlayerUnit();
    length = runner->path->GetPath().GetLength() - 100.0f;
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
  void Frame() {
    engine.Step(kFrame);
    // Round and round the path short of its end, so the run never reaches the finish.
    if (runner->distanceTravelled > length) runner->distanceTravelled = 0.0f;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  ScratchData data;
  engine::Engine engine;
  game::GameManager* game = nullptr;
  game::PlayerUnit* runner = nullptr;
  float length = 0.0f;
};

void BM_RunFrameAtGradeFiveWithFullStack(benchmark::State& state) {
  StealingRun run;
  for (int i = 0; i < kCarried; ++i) {
    run.game->AddStuff(run.MakeStuff(i));
    if (i % 10 == 9) run.Frames(2);
  }
  run.Frames(120);  // flights landed, labels back, every vehicle in its place
  bench::AllocationMeter meter(state);
  for (auto _ : state) run.Frame();
  meter.Finish();
  // The force and the tower as they stood while timed.
  state.counters["officers"] = static_cast<double>(run.game->PoliceCount(game::PoliceType::HUMAN));
  state.counters["cars"] = static_cast<double>(run.game->PoliceCount(game::PoliceType::CAR));
  state.counters["helicopters"] = static_cast<double>(run.game->PoliceCount(game::PoliceType::HELICOPTER));
  state.counters["goods"] = static_cast<double>(run.game->GetStuffList().size());
}
BENCHMARK(BM_RunFrameAtGradeFiveWithFullStack)->Unit(benchmark::kMicrosecond);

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
