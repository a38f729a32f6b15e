// Routine costs: a frame's pass over 500 waiting routines (which must allocate nothing), a
// full engine frame with them, the same frame with 2,000 tweens playing as well, and starting
// a routine (its frame taken from reused storage, so none allocates once warm).
#include "AllocationCounter.h"
#include "TweenLoad.h"
#include "platform/engine/Engine.h"
#include "platform/motion/CancellationSource.h"
#include "platform/motion/Routine.h"
#include "platform/motion/RoutineScheduler.h"
#include "platform/motion/RoutineWait.h"
#include "platform/motion/RoutineWaitUntil.h"
#include "platform/motion/TweenManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::Routine;

// A component whose routines are tied to it, as game code's are.
class BenchWaiter : public engine::Component {
  SS_OBJECT(BenchWaiter, engine::Component)

 public:
  BenchWaiter() { receivesFrameUpdates_ = false; }

  Routine WaitLong(engine::CancellationToken token) {
    co_await engine::Delay(1e9f, token);
    ++done;
  }
  Routine WaitRealtime() {
    co_await engine::DelayRealtime(1e9f);
    ++done;
  }
  Routine WaitFor(const bool& flag) {
    co_await engine::WaitUntil([&flag] { return flag; });
    ++done;
  }

  int done = 0;
};
SS_DEFINE_TYPE(BenchWaiter);

// 500 routines of the kinds the game uses: game-time delays with tokens, real-time delays
// and conditions, each tied to one of 50 components.
struct WaitingRoutines {
  explicit WaitingRoutines(engine::Engine& engine) {
    for (int i = 0; i < 50; ++i)
      owners.push_back(engine.GetScene().CreateObject("waiter")->AddComponent<BenchWaiter>());
    sources.resize(50);
    for (int i = 0; i < 500; ++i) {
      BenchWaiter& owner = *owners[static_cast<size_t>(i % 50)];
      switch (i % 4) {
        case 0:
        case 1: owner.WaitLong(sources[static_cast<size_t>(i % 50)].Token()); break;
        case 2: owner.WaitRealtime(); break;
        default: owner.WaitFor(flag); break;
      }
    }
  }
  std::vector<BenchWaiter*> owners;
  std::vector<engine::CancellationSource> sources;
  bool flag = false;
};

void BM_Pass500WaitingRoutines(benchmark::State& state) {
  engine::Engine engine;
  WaitingRoutines routines(engine);
  engine.Step(1.0f / 60.0f);  // the waits began in an earlier frame, so each pass checks all
  engine::RoutineScheduler& scheduler = engine::RoutineScheduler::Current();
  bench::AllocationMeter meter(state);
  for (auto _ : state) scheduler.RunPhase();
  meter.Finish();
  if (scheduler.RunningCount() != 500) state.SkipWithError("a routine ended");
}
BENCHMARK(BM_Pass500WaitingRoutines)->Unit(benchmark::kNanosecond);

void BM_EngineFrameWith500WaitingRoutines(benchmark::State& state) {
  engine::Engine engine;
  WaitingRoutines routines(engine);
  engine.Step(1.0f / 60.0f);
  bench::AllocationMeter meter(state);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  meter.Finish();
}
BENCHMARK(BM_EngineFrameWith500WaitingRoutines)->Unit(benchmark::kNanosecond);

// The motion budget of a busy frame: one whole engine frame that advances 2,000 live tweens
// (TweenLoad.h) and checks 500 waiting routines together.
void BM_EngineFrameWith2000TweensAnd500Routines(benchmark::State& state) {
  engine::Engine engine;
  bench::TweenLoad tweens(engine);
  WaitingRoutines routines(engine);
  for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);  // warm: every tween started
  bench::AllocationMeter meter(state);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  meter.Finish();
  state.counters["tween slots"] = static_cast<double>(engine::TweenManager::Current().LiveCount());
  state.counters["routines"] = static_cast<double>(engine::RoutineScheduler::Current().RunningCount());
  if (engine::RoutineScheduler::Current().RunningCount() != 500) state.SkipWithError("a routine ended");
  benchmark::DoNotOptimize(tweens.values.data());
}
BENCHMARK(BM_EngineFrameWith2000TweensAnd500Routines)->Unit(benchmark::kMicrosecond);

Routine OneFrame(int& count) {
  co_await engine::NextFrame();
  ++count;
}

// The coroutine frame comes from reused storage and the rest reuses the slot table.
void BM_StartAndFinishRoutine(benchmark::State& state) {
  engine::Engine engine;
  int count = 0;
  engine.Step(1.0f / 60.0f);
  bench::AllocationMeter meter(state);
  for (auto _ : state) {
    OneFrame(count);
    engine.Step(1.0f / 60.0f);
  }
  meter.Finish();
  benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_StartAndFinishRoutine)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
