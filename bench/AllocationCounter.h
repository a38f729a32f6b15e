// Counts heap allocations so benchmarks can report allocations per iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

namespace bench {

size_t AllocationCount();

// Reports "allocs/iter" for the loop it wraps: construct before the loop, Finish after.
class AllocationMeter {
 public:
  explicit AllocationMeter(benchmark::State& state) : state_(state), start_(AllocationCount()) {}
  void Finish() {
    state_.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - start_), benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  size_t start_;
};

}  // namespace bench
