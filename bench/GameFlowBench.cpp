// Game flow costs: loading a stage the size of a late designed stage, raising an event with
// ten listeners, and one frame of a run with the game scene's managers active.
#include "AllocationCounter.h"
#include "game/flow/Callback.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerUnit.h"
#include "platform/data/JsonFile.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/DataDirectory.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A scratch folder for saved progress, and an assets folder that is the game's own plus a
// stage 30 grown to the size of a late designed stage.
class BenchAssets {
 public:
  BenchAssets() {
    root_ = fs::temp_directory_path() / ("snatch-bench-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "assets" / "Stage");
    fs::create_directories(root_ / "data");
    const fs::path game = SS_DEFAULT_ASSETS_DIR;
    // Everything the game has, by link, but the grown stage 30.
    for (const fs::directory_entry& entry : fs::directory_iterator(game)) {
      if (entry.path().filename() != "Stage") LinkInto(entry.path(), root_ / "assets");
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(game / "Stage")) {
      if (entry.path().filename() != "30.json") LinkInto(entry.path(), root_ / "assets" / "Stage");
    }
    WriteLateStage(game / "Stage" / "30.json", root_ / "assets" / "Stage" / "30.json");
    engine::DataDirectory::Set((root_ / "data").string());
  }
  ~BenchAssets() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string Assets() const { return (root_ / "assets").string(); }

 private:
  static void LinkInto(const fs::path& from, const fs::path& folder) {
    if (fs::is_directory(from)) {
      fs::create_directory_symlink(from, folder / from.filename());
    } else {
      fs::create_symlink(from, folder / from.filename());
    }
  }
  // Stage 30 with 250 pieces of street content along it: a pedestrian with a model and a held
  // good, a trigger volume each, as a designed stage carries them (about 1,100 objects).
  static void WriteLateStage(const fs::path& from, const fs::path& to) {
    nlohmann::json stage = *engine::ReadJsonFile(from.string());
    nlohmann::json content = {{"name", "Street Content"}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < 250; ++i) {
      nlohmann::json model = {{"name", "Model"},
                              {"components",
                               {{{"type", "MeshFilter"}, {"mesh", "Primitives/Capsule"}},
                                {{"type", "MeshRenderer"}, {"material", "Materials/Default"}},
                                {{"type", "Animator"}}}}};
      nlohmann::json good = {{"name", "Good"},
                             {"position", {0, 2, 0.5}},
                             {"components",
                              {{{"type", "Stuff"}},
                               {{"type", "BoxCollider"}, {"isTrigger", true}},
                               {{"type", "MeshFilter"}, {"mesh", "Primitives/Cube"}},
                               {{"type", "MeshRenderer"}, {"material", "Materials/Ending"}}}}};
      nlohmann::json piece = {{"name", "Pedestrian " + std::to_string(i)},
                              {"position", {(i % 5) * 8 - 16, 0, i * 6}},
                              {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {3, 4, 3}}}}},
                              {"children", {model, good, {{"name", "Shadow"}}}}};
      content["children"].push_back(piece);
    }
    stage["children"].push_back(content);
    engine::WriteJsonFile(to.string(), stage);
  }

  fs::path root_;
};

BenchAssets& Assets() {
  static BenchAssets assets;
  return assets;
}

// The game scene, started, with the assets above.
void StartGame(engine::Engine& engine) {
  engine.GetResources().SetRoot(Assets().Assets());
  engine.GetSceneManager().LoadScene("Scenes/Game");
  engine.Step(1.0f / 60.0f);
}

void BM_LoadStageLate(benchmark::State& state) {
  engine::Engine engine;
  StartGame(engine);
  game::GameManager& game = *game::GameManager::Instance;
  game.LoadStage(30, false);  // the template is read from disk once
  engine.Step(1.0f / 60.0f);
  // The frame in which the new stage starts and the old one is destroyed is part of the load.
  for (auto _ : state) {
    game.LoadStage(30, false);
    engine.Step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_LoadStageLate)->Unit(benchmark::kMillisecond);

void BM_RaiseEventWithTenListeners(benchmark::State& state) {
  engine::Engine engine;
  auto* bus = engine.GetScene().CreateObject("Bus")->AddComponent<game::Callback>();
  int heard = 0;
  for (int i = 0; i < 10; ++i) {
    bus->SetListener(
        game::CallbackType::ON_CHANGE_MONEY, [&heard] { ++heard; }, engine.GetScene().CreateObject("Listener"));
  }
  bench::AllocationMeter meter(state);
  for (auto _ : state) bus->Call(game::CallbackType::ON_CHANGE_MONEY);
  meter.Finish();
  benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_RaiseEventWithTenListeners);

void BM_RunFrameOnThePath(benchmark::State& state) {
  engine::Engine engine;
  StartGame(engine);
  game::GameManager& game = *game::GameManager::Instance;
  game.LoadStage(29, false);  // one of the longest stages
  game.GameStart();
  game::PlayerUnit& runner = *game.GetPlayerUnit();
  for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);  // past the first frames' one-time work
  const float length = runner.path->GetPath().GetLength() - 100.0f;
  bench::AllocationMeter meter(state);
  for (auto _ : state) {
    engine.Step(1.0f / 60.0f);
    // Round and round the path short of its end, so the run never reaches the finish.
    if (runner.distanceTravelled > length) runner.distanceTravelled = 0.0f;
  }
  meter.Finish();
}
BENCHMARK(BM_RunFrameOnThePath)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
