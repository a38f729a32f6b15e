// Street content costs: a run frame along a street dressed with walking pedestrians, sliding
// obstacles and bobbing magnets beside the runner's lane, and run frames full of thefts (one
// pedestrian robbed every fifth frame, its burst taken from the pool).
#include "AllocationCounter.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerUnit.h"
#include "game/runner/Stuff.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/motion/PathCreator.h"
#include "platform/physics/Physics.h"
#include "platform/services/DataDirectory.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
// Goods on the tower while thefts are timed.
constexpr size_t kSteadyTower = 10;

// A scratch folder for saved progress, removed at the end.
class DataFolder {
 public:
  DataFolder() : path_(fs::temp_directory_path() / ("snatch-street-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
    engine::DataDirectory::Set(path_.string());
  }
  ~DataFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }

 private:
  fs::path path_;
};

// The game scene started with its first stage's own content switched off and the runner on a
// long straight path; templates are placed on the stage with Place.
class BareStreet {
 public:
  explicit BareStreet(engine::Engine& engine) : engine_(engine) {
    engine.GetResources().SetRoot(SS_DEFAULT_ASSETS_DIR);
    engine.GetSceneManager().LoadScene("Scenes/Game");
    engine.Step(kFrame);
    game::GameManager& game = *game::GameManager::Instance;
    engine::Transform& stage = game.GetStageObject()->transform();
    for (int i = 0; i < stage.GetChildCount(); ++i) stage.GetChild(i)->gameObject().SetActive(false);
    auto* path = engine.GetScene().CreateObject("Bench Path")->AddComponent<engine::PathCreator>();
    path->SetControlPoints({{{0, 0, 0}, {}, {}}, {{0, 0, 100000}, {}, {}}});
    game.GetPlayerUnit()->Init(path);
  }
  void Place(const char* path, engine::Vec3 pos) {
    engine::GameObject* object = engine::Resources::Get<engine::Prefab>(path)->Instantiate(
        &game::GameManager::Instance->GetStageObject()->transform());
    object->transform().SetPosition(pos);
  }
  void Run(int warmFrames) {
    game::GameManager::Instance->GameStart();
    for (int i = 0; i < warmFrames; ++i) engine_.Step(kFrame);
  }

 private:
  engine::Engine& engine_;
};

// Beside the lane, so nothing is touched: walkers, sliding obstacles and magnets in the
// proportions 5 : 2 : 1, `state.range(0)` street objects in all.
void BM_DressedStreetFrame(benchmark::State& state) {
  DataFolder data;
  engine::Engine engine;
  BareStreet street(engine);
  const int objects = static_cast<int>(state.range(0));
  const int sets = objects / 8;
  for (int i = 0; i < sets; ++i) {
    float side = i % 2 ? 1.0f : -1.0f;
    float along = static_cast<float>(i);
    for (float k = 0; k < 5; ++k) {
      street.Place("Prefabs/Street/Human Walker", {(25.0f + 6.0f * k) * side, 0, 40.0f * along});
    }
    for (float k = 0; k < 2; ++k) {
      street.Place("Prefabs/Street/Obstacle Move", {(70.0f + 12.0f * k) * side, 0, 40.0f * along + 20.0f});
    }
    street.Place("Prefabs/Street/Magnet", {30.0f * side, 3, 40.0f * along + 10.0f});
  }
  street.Run(120);
  game::PlayerUnit& runner = *game::GameManager::Instance->GetPlayerUnit();
  const float length = 40.0f * static_cast<float>(sets);
  bench::AllocationMeter meter(state);
  for (auto _ : state) {
    engine.Step(kFrame);
    if (runner.distanceTravelled > length) runner.distanceTravelled = 0.0f;
  }
  meter.Finish();
  state.counters["objects"] = sets * 8;
  state.counters["volumes"] = static_cast<double>(engine::Physics::Current().VolumeCount());
}
BENCHMARK(BM_DressedStreetFrame)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

void BM_FiveFramesWithATheft(benchmark::State& state) {
  DataFolder data;
  engine::Engine engine;
  BareStreet street(engine);
  // One pedestrian every 5 units on the lane: at 60 units a second, one theft every 5 frames.
  for (int i = 0; i < 600; ++i) {
    street.Place("Prefabs/Street/Human Phone", {0, 0, 20.0f + 5.0f * static_cast<float>(i)});
  }
  street.Run(60);
  game::GameManager& game = *game::GameManager::Instance;
  size_t most = 0;
  bench::AllocationMeter meter(state);
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) engine.Step(kFrame);
    // Back to a short tower between iterations, so every iteration robs under the same load.
    state.PauseTiming();
    most = std::max(most, game.GetStuffList().size());
    if (game.GetStuffList().size() > kSteadyTower) {
      int extra = static_cast<int>(game.GetStuffList().size() - kSteadyTower);
      for (const engine::Ref<game::Stuff>& good : game.RemoveStuff(false, extra)) {
        if (game::Stuff* stuff = good.Get()) engine::Destroy(&stuff->gameObject());
      }
    }
    state.ResumeTiming();
  }
  meter.Finish();
  state.counters["carried"] = static_cast<double>(most);
}
// Fixed, so every run robs the same pedestrians.
BENCHMARK(BM_FiveFramesWithATheft)->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
