// Tween costs: one frame's pass over 2,000 live tweens of mixed kinds, and making and
// completing tweens and sequences once the pool is warm. All report allocations per frame.
// A whole engine frame with these tweens and 500 waiting routines is in RoutineBench.
#include "AllocationCounter.h"
#include "TweenLoad.h"
#include "platform/engine/Engine.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/TweenManager.h"
#include "platform/motion/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::Ease;
using engine::Sequence;
using engine::Transform;
using engine::Tween;
using engine::Tweens;

constexpr float kFrame = 1.0f / 60.0f;

std::vector<Transform*> MakeTargets(engine::Engine& engine, int count) {
  std::vector<Transform*> targets;
  targets.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) targets.push_back(&engine.GetScene().CreateObject("t")->transform());
  return targets;
}

// One tween pass of a frame of 1/60 s (the clock is moved on as the engine's frame would).
void TweenFrame(engine::Engine& engine, engine::TweenManager& manager) {
  engine.GetClock().BeginFrame(kFrame);
  manager.RunPhase();
}

// One pass over the 2,000 tweens of a busy frame (see TweenLoad.h).
void BM_TweenPass2000(benchmark::State& state) {
  engine::Engine engine;
  engine::TweenManager& manager = engine::TweenManager::Current();
  bench::TweenLoad load(engine);
  for (int i = 0; i < 120; ++i) TweenFrame(engine, manager);  // warm: every tween started
  bench::AllocationMeter meter(state);
  for (auto _ : state) TweenFrame(engine, manager);
  meter.Finish();
  state.counters["live"] = static_cast<double>(manager.LiveCount());
  benchmark::DoNotOptimize(load.values.data());
}
BENCHMARK(BM_TweenPass2000)->Unit(benchmark::kMicrosecond);

// One frame's worth of short effects started and finished: 50 tweens with completions, 10
// label-style sequences (scale, joined jump, appended shrink) and 10 hand-driven timers, all
// played to their end.
void StartEffects(const std::vector<Transform*>& targets, int* completions) {
  for (int i = 0; i < 50; ++i) {
    Tweens::Scale(*targets[static_cast<size_t>(i)], 0.0f, 0.5f).SetEase(Ease::IN_BACK).OnComplete([completions] {
      ++*completions;
    });
  }
  for (int i = 50; i < 60; ++i) {
    Transform& t = *targets[static_cast<size_t>(i)];
    Sequence s = Sequence::Create();
    s.Append(Tweens::Scale(t, 1.0f, 0.3f));
    s.Join(Tweens::Jump(t, {-80, 0, 0}, 10.0f, 1, 0.3f));
    s.Append(Tweens::Scale(t, 0.0f, 0.2f));
    s.OnComplete([completions] { ++*completions; });
  }
  for (int i = 0; i < 10; ++i) {
    Tweens::Count(0.0f, 1.0f, 0.55f, [completions](float v) { *completions += v > 2.0f ? 1 : 0; })
        .SetEase(Ease::LINEAR)
        .OnComplete([completions] { ++*completions; });
  }
}

void BM_TweenCreateAndComplete(benchmark::State& state) {
  engine::Engine engine;
  engine::TweenManager& manager = engine::TweenManager::Current();
  std::vector<Transform*> targets = MakeTargets(engine, 60);
  int completions = 0;
  auto round = [&] {
    StartEffects(targets, &completions);
    for (int f = 0; f < 40; ++f) TweenFrame(engine, manager);  // 0.67 s: all have ended
  };
  for (int i = 0; i < 5; ++i) round();
  bench::AllocationMeter meter(state);
  for (auto _ : state) round();
  meter.Finish();
  if (manager.LiveCount() != 0) state.SkipWithError("tweens left running");
  benchmark::DoNotOptimize(completions);
}
BENCHMARK(BM_TweenCreateAndComplete)->Unit(benchmark::kMicrosecond);

// Killing with completion right away: the pool hands the same slots back and forth.
void BM_TweenCreateAndKillComplete(benchmark::State& state) {
  engine::Engine engine;
  std::vector<Transform*> targets = MakeTargets(engine, 1);
  int completions = 0;
  auto once = [&] {
    Tween t = Tweens::LocalMove(*targets[0], {1, 2, 3}, 1.0f).OnComplete([&completions] { ++completions; });
    t.Kill(true);
  };
  for (int i = 0; i < 100; ++i) once();
  bench::AllocationMeter meter(state);
  for (auto _ : state) once();
  meter.Finish();
  benchmark::DoNotOptimize(completions);
}
BENCHMARK(BM_TweenCreateAndKillComplete);

}  // namespace

BENCHMARK_MAIN();
