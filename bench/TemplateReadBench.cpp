// The first reading of the last stage's template, as the game's first load of a stage does it:
// the file read and parsed, every linked template read from its own file, the tree built off
// the scene (nothing created, so the components' own start-up is not in it). The asset cache
// is emptied before each iteration, outside the timer.
#include "AllocationCounter.h"
#include "platform/core/GameObject.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

size_t CountObjects(const engine::GameObject& object) {
  size_t count = 1;
  for (const auto& child : object.Children()) count += CountObjects(*child);
  return count;
}

void BM_FirstReadOfStageThirty(benchmark::State& state) {
  engine::Engine engine;
  engine::Resources& resources = engine.GetResources();
  resources.SetRoot(SS_DEFAULT_ASSETS_DIR);
  size_t objects = 0;
  bench::AllocationMeter meter(state);
  for (auto _ : state) {
    state.PauseTiming();
    resources.UnloadAll();
    state.ResumeTiming();
    const auto* stage = engine::Resources::Get<engine::Prefab>("Stage/30");
    std::unique_ptr<engine::GameObject> tree = stage ? stage->Build() : nullptr;
    if (!tree) {
      state.SkipWithError("Stage/30 cannot be built");
      return;
    }
    state.PauseTiming();
    objects = CountObjects(*tree);
    tree.reset();
    state.ResumeTiming();
  }
  meter.Finish();
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_FirstReadOfStageThirty)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
