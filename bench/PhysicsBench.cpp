// Physics costs on a street-sized scene: a step over 300 volumes of which 60 move every frame
// (trigger events included), and one ground ray over the same scene; and a pile of trigger
// volumes at one spot (goods dropped in one place), where every two of them touch.
#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kVolumes = 300;
constexpr int kMovers = 60;
constexpr float kDt = 1.0f / 60.0f;

// Counts the touches its object hears, so the step pays for delivering them.
class TouchCounter : public engine::Component {
  SS_OBJECT(TouchCounter, engine::Component)

 public:
  TouchCounter() { receivesFrameUpdates_ = false; }
  long touches = 0;

 protected:
  void OnTriggerEnter(engine::Collider&) override { ++touches; }
  void OnTriggerExit(engine::Collider&) override { ++touches; }
};
SS_DEFINE_TYPE(TouchCounter);

// A stage's worth of volumes along a 3000-unit street: still boxes and balls beside and on the
// street (a third of them triggers, some turned), and movers that weave across it.
struct Street {
  engine::Engine engine;
  std::vector<engine::Transform*> movers;
  std::vector<TouchCounter*> counters;

  Street() {
    engine::Scene& scene = engine.GetScene();
    for (int i = 0; i < kVolumes - kMovers; ++i) {
      engine::GameObject* o = scene.CreateObject("Still");
      float side = static_cast<float>(i % 5 - 2) * 9.0f;
      o->transform().SetPosition({side, 2, static_cast<float>(i) * 12.5f});
      o->transform().SetEulerAngles({0, static_cast<float>(i % 4) * 30.0f, 0});
      if (i % 6 == 0) {
        o->AddComponent<engine::SphereCollider>()->SetRadius(2.5f);
      } else {
        o->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 4});
      }
      if (i % 3 == 0) o->GetComponent<engine::Collider>()->SetTrigger(true);
      counters.push_back(o->AddComponent<TouchCounter>());
    }
    for (int i = 0; i < kMovers; ++i) {
      engine::GameObject* o = scene.CreateObject("Mover");
      auto* box = o->AddComponent<engine::BoxCollider>();
      box->SetSize({3, 6, 3});
      box->SetTrigger(true);
      auto* body = o->AddComponent<engine::Rigidbody>();
      body->SetKinematic(true);
      counters.push_back(o->AddComponent<TouchCounter>());
      movers.push_back(&o->transform());
    }
    for (int i = 0; i < 3; ++i) Frame(i);
  }

  // Moves every mover to its place at frame `frame`, then runs the physics step.
  void Frame(int frame) {
    float t = static_cast<float>(frame) * kDt;
    for (size_t i = 0; i < movers.size(); ++i) {
      float phase = static_cast<float>(i) * 0.7f;
      float z = std::fmod(static_cast<float>(i) * 50.0f + t * 60.0f, 3000.0f);
      movers[i]->SetPosition({20.0f * std::sin(t * 2.0f + phase), 2, z});
    }
    engine::Physics::Current().Step(kDt);
  }

  long Touches() const {
    long sum = 0;
    for (const TouchCounter* c : counters) sum += c->touches;
    return sum;
  }
};

void BM_StepWith300VolumesAnd60Moving(benchmark::State& state) {
  Street street;
  // Warm: let the contact lists grow to their working size.
  int frame = 3;
  for (; frame < 600; ++frame) street.Frame(frame);
  long before = street.Touches();
  bench::AllocationMeter meter(state);
  for (auto _ : state) street.Frame(frame++);
  meter.Finish();
  state.counters["touches/step"] =
      benchmark::Counter(static_cast<double>(street.Touches() - before), benchmark::Counter::kAvgIterations);
  state.counters["contacts"] = static_cast<double>(engine::Physics::Current().ContactCount());
}
BENCHMARK(BM_StepWith300VolumesAnd60Moving)->Unit(benchmark::kMicrosecond);

void BM_GroundRayOver300Volumes(benchmark::State& state) {
  Street street;
  engine::GameObject* ground = street.engine.GetScene().CreateObject("Ground");
  ground->SetLayer(8);
  ground->transform().SetPosition({0, -0.5f, 1500});
  ground->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 3000});
  engine::LayerMask mask = engine::LayerMask::Of({8});
  engine::RaycastHit hit;
  float z = 0;
  bench::AllocationMeter meter(state);
  for (auto _ : state) {
    z = std::fmod(z + 7.0f, 3000.0f);
    benchmark::DoNotOptimize(engine::Physics::Raycast({3, 30, z}, {0, -1, 0}, 100, mask, hit));
  }
  meter.Finish();
}
BENCHMARK(BM_GroundRayOver300Volumes)->Unit(benchmark::kMicrosecond);

// N trigger boxes appear at one spot: one step tells every pair of them about the touch
// (N(N-1)/2 contacts), then they are switched off, which ends every touch at once.
void BM_TriggersPiledAtOneSpot(benchmark::State& state) {
  engine::Engine engine;
  std::vector<engine::GameObject*> pile;
  std::vector<TouchCounter*> counters;
  for (int64_t i = 0; i < state.range(0); ++i) {
    engine::GameObject* o = engine.GetScene().CreateObject("Good");
    o->transform().SetPosition({0.01f * static_cast<float>(i % 7), 0.01f * static_cast<float>(i % 5), 0});
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetTrigger(true);
    counters.push_back(o->AddComponent<TouchCounter>());
    pile.push_back(o);
  }
  size_t contacts = 0;
  for (auto _ : state) {
    for (engine::GameObject* o : pile) o->SetActive(true);
    engine::Physics::Current().Step(kDt);
    contacts = engine::Physics::Current().ContactCount();
    for (engine::GameObject* o : pile) o->SetActive(false);
  }
  long touches = 0;
  for (const TouchCounter* c : counters) touches += c->touches;
  state.counters["contacts"] = static_cast<double>(contacts);
  state.counters["touches/iter"] = benchmark::Counter(static_cast<double>(touches), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TriggersPiledAtOneSpot)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
