// Scene costs: instantiating a large template, a frame over many idle components, and
// finding a component by type.
#include "AllocationCounter.h"
#include "platform/data/FieldVisitor.h"
#include "platform/data/Prefab.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

// Components that do nothing, so the benchmark measures the engine's own walk.
class IdleA : public engine::Component {
  SS_OBJECT(IdleA, engine::Component)

 public:
  int value = 0;
  // The name given here is the key the template uses for IdleA's number; its IdleB and IdleC
  // entries carry no such key.
  void Fields(engine::FieldVisitor& v) override { v("value", value); }

 protected:
  void OnUpdate() override {}
};
class IdleB : public IdleA {
  SS_OBJECT(IdleB, IdleA)
};
class IdleC : public IdleA {
  SS_OBJECT(IdleC, IdleA)
};
SS_DEFINE_TYPE(IdleA);
SS_DEFINE_TYPE(IdleB);
SS_DEFINE_TYPE(IdleC);

// A template of `count` objects (a root with children in groups of ten), 3 components each.
nlohmann::json MakeTemplate(int count) {
  auto object = [](int i) {
    return nlohmann::json{
        {"name", "o" + std::to_string(i)},
        {"position", {i, 0, 0}},
        {"components", {{{"type", "IdleA"}, {"value", i}}, {{"type", "IdleB"}}, {{"type", "IdleC"}}}}};
  };
  nlohmann::json root = object(0);
  // Each group is itself an object with up to nine children, so the total is exactly `count`. For
  // 1000, g runs 1, 11, ... 991: the root, 99 full groups of ten and a last one of nine (991 to
  // 999).
  for (int g = 1; g < count; g += 10) {
    nlohmann::json group = object(g);
    for (int i = g + 1; i < g + 10 && i < count; ++i) group["children"].push_back(object(i));
    // push_back copies the group, so its children must be in place before this line.
    root["children"].push_back(group);
  }
  return root;
}

void BM_InstantiateTemplate1000(benchmark::State& state) {
  engine::Engine engine;
  engine::Prefab prefab(MakeTemplate(1000), "bench", "bench");
  for (auto _ : state) {
    engine::GameObject* copy = prefab.Instantiate();
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    // Destroyed with the timer paused, so only Instantiate is measured and copies don't pile up in
    // the scene from one iteration to the next.
    engine::DestroyImmediate(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateTemplate1000)->Unit(benchmark::kMillisecond);

void BM_FrameOver5000IdleObjects(benchmark::State& state) {
  engine::Engine engine;
  engine::Scene& scene = engine.GetScene();
  for (int i = 0; i < 5000; ++i) scene.CreateObject("o")->AddComponent<IdleA>();
  // One frame runs before the meter starts, which keeps first-frame work for the 5,000 new
  // components out of the figures.
  engine.Step(1.0f / 60.0f);
  bench::AllocationMeter meter(state);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  meter.Finish();
}
BENCHMARK(BM_FrameOver5000IdleObjects)->Unit(benchmark::kMicrosecond);

void BM_GetComponentOnSmallObject(benchmark::State& state) {
  engine::Engine engine;
  engine::GameObject* o = engine.GetScene().CreateObject("o");
  o->AddComponent<IdleA>();
  o->AddComponent<IdleB>();
  // The type looked up is added last, behind two components that are not an IdleC.
  o->AddComponent<IdleC>();
  for (auto _ : state) benchmark::DoNotOptimize(o->GetComponent<IdleC>());
}
BENCHMARK(BM_GetComponentOnSmallObject);

}  // namespace

BENCHMARK_MAIN();
