// Render data costs: refreshing the world bounds of a street's worth of mesh renderers while
// their parents move, and a frame of twenty busy particle effects. Neither may allocate.
#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderWorld.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MeshRendererWorldBounds5000(benchmark::State& state) {
  engine::Engine engine;
  engine::Scene& scene = engine.GetScene();
  std::vector<engine::Transform*> parents;
  for (int p = 0; p < 50; ++p) {
    engine::GameObject* parent = scene.CreateObject("Block");
    parent->transform().SetLocalScale({1.5f, 1.0f, 2.0f});
    parents.push_back(&parent->transform());
    for (int i = 0; i < 100; ++i) {
      engine::GameObject* object = scene.CreateObject("Good", &parent->transform());
      object->transform().SetLocalPosition({static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10)});
      object->AddComponent<engine::MeshFilter>()->SetPrimitive(i % 2 ? engine::PrimitiveType::CUBE
                                                                     : engine::PrimitiveType::CAPSULE);
      object->AddComponent<engine::MeshRenderer>();
    }
  }
  const std::vector<engine::Renderer*>& renderers = engine::RenderWorld::Current().Renderers();
  float angle = 0.0f;
  const bool moving = state.range(0) != 0;
  // One pass first: every filter resolves its mesh.
  for (engine::Renderer* r : renderers) benchmark::DoNotOptimize(r->GetBounds());
  bench::AllocationMeter meter(state);
  for (auto _ : state) {
    if (moving) {
      angle += 1.0f;
      for (engine::Transform* parent : parents) parent->SetRotation(engine::Quat::Euler(0.0f, angle, 0.0f));
    }
    engine::Bounds all = renderers.front()->GetBounds();
    for (engine::Renderer* r : renderers) all.Encapsulate(r->GetBounds());
    benchmark::DoNotOptimize(all);
  }
  meter.Finish();
  state.counters["renderers"] = static_cast<double>(renderers.size());
}
// Argument 1: every parent turns each iteration, so all 5,000 world matrices are rebuilt;
// argument 0: nothing moved, the cached matrices are used.
BENCHMARK(BM_MeshRendererWorldBounds5000)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ParticleSystems20Frame(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < 20; ++i) {
    engine::GameObject* object = engine.GetScene().CreateObject("Effect");
    object->SetActive(false);
    auto* ps = object->AddComponent<engine::ParticleSystem>();
    ps->main.loop = true;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 1.0f;
    ps->main.maxParticles = 300;
    ps->main.gravityModifier = 1.0f;
    ps->main.simulationSpace = i % 2 ? engine::ParticleSpace::WORLD : engine::ParticleSpace::LOCAL;
    ps->emission.burstCount = 40;
    ps->emission.rateOverTime = 150.0f;
    ps->shape.angle = 35.0f;
    object->SetActive(true);
  }
  // Warm up to the steady count: particles born and dying every frame.
  for (int f = 0; f < 120; ++f) engine.Step(1.0f / 60.0f);
  bench::AllocationMeter meter(state);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  meter.Finish();
  size_t particles = 0;
  for (engine::ParticleSystem* ps : engine::RenderWorld::Current().ParticleSystems()) particles += ps->ParticleCount();
  state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_ParticleSystems20Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
