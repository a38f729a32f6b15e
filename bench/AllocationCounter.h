// Counts heap allocations so benchmarks can report allocations per iteration. A frame's own
// allocations are those of the thread that runs it; the engine's worker threads (network,
// analytics, the store's sync) are counted apart, as "worker_allocs".
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

namespace bench {

// Allocations made so far by the calling thread.
size_t AllocationCount();
// Allocations made so far by every thread.
size_t AllThreadsAllocationCount();

// Reports "allocs/iter" for the loop it wraps: construct before the loop, Finish after.
class AllocationMeter {
 public:
  explicit AllocationMeter(benchmark::State& state)
      : state_(state), start_(AllocationCount()), allStart_(AllThreadsAllocationCount()) {}
  void Finish() {
    const size_t own = AllocationCount() - start_;
    const size_t all = AllThreadsAllocationCount() - allStart_;
    state_.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(own), benchmark::Counter::kAvgIterations);
    state_.counters["worker_allocs/iter"] =
        benchmark::Counter(static_cast<double>(all - own), benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  size_t start_;
  size_t allStart_;
};

}  // namespace bench
