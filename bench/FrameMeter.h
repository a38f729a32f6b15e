// Measures single frames: the wall time, the thread's own processor time, its page faults and
// context switches, and the heap allocations of each, so that a slow frame can be told apart:
// the game's own work (its processor time is long too) or the machine taking the processor
// away (an involuntary switch, wall time far above processor time). Reports the median,
// 99.9th percentile and worst wall time of all frames (none left out), the worst frame's
// processor time, the longest processor time of any frame, and how many frames were switched
// out or faulted. With SS_WORST_FRAMES=N in the environment the N slowest frames and the N longest on the processor are
// listed on standard error with what happened in them.
#pragma once

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

// What the calling thread has used so far, or (as a difference) in one frame.
struct ThreadUsage {
  double wallUs = 0.0;
  double cpuUs = 0.0;
  long minorFaults = 0;
  long majorFaults = 0;
  long voluntarySwitches = 0;
  long involuntarySwitches = 0;
  size_t allocations = 0;

  ThreadUsage operator-(const ThreadUsage& start) const {
    return {wallUs - start.wallUs,
            cpuUs - start.cpuUs,
            minorFaults - start.minorFaults,
            majorFaults - start.majorFaults,
            voluntarySwitches - start.voluntarySwitches,
            involuntarySwitches - start.involuntarySwitches,
            allocations - start.allocations};
  }
};

class FrameMeter {
 public:
  // Room for every frame the benchmark may run, touched now so that recording a frame never
  // faults in a page of its own.
  explicit FrameMeter(benchmark::State& state) : state_(state), frames_(static_cast<size_t>(state.max_iterations)) {}

  // Wall time is read last before the frame and first after it, so the other readings stay out of it.
  void Start() {
    start_ = Read();
    start_.wallUs = Microseconds(CLOCK_MONOTONIC);
  }
  void Stop() {
    double wall = Microseconds(CLOCK_MONOTONIC);
    ThreadUsage now = Read();
    now.wallUs = wall;
    if (count_ == frames_.size()) return;
    frames_[count_] = {static_cast<int64_t>(count_), now - start_};
    ++count_;
  }

  void Report() {
    if (count_ == 0) return;
    std::vector<Frame> frames(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(count_));
    std::sort(frames.begin(), frames.end(),
              [](const Frame& a, const Frame& b) { return a.used.wallUs < b.used.wallUs; });
    const Frame& worst = frames.back();
    state_.counters["median_us"] = frames[count_ / 2].used.wallUs;
    state_.counters["p999_us"] = frames[count_ * 999 / 1000].used.wallUs;
    state_.counters["worst_us"] = worst.used.wallUs;
    state_.counters["worst_cpu_us"] = worst.used.cpuUs;
    double longestCpu = 0.0;
    double worstKept = 0.0;  // the worst wall time of the frames that kept the processor
    int switched = 0;
    int faulted = 0;
    for (const Frame& f : frames) {
      longestCpu = std::max(longestCpu, f.used.cpuUs);
      if (f.used.involuntarySwitches > 0) {
        ++switched;
      } else {
        worstKept = std::max(worstKept, f.used.wallUs);
      }
      if (f.used.minorFaults + f.used.majorFaults > 0) ++faulted;
    }
    state_.counters["max_cpu_us"] = longestCpu;
    state_.counters["worst_kept_us"] = worstKept;
    state_.counters["switched_frames"] = switched;
    state_.counters["faulting_frames"] = faulted;
    List("slowest", frames);
    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.used.cpuUs < b.used.cpuUs; });
    List("longest on the processor", frames);
  }

 private:
  struct Frame {
    int64_t index = 0;
    ThreadUsage used;
  };

  static double Microseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
  }
  static ThreadUsage Read() {
    ThreadUsage u;
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    u.minorFaults = r.ru_minflt;
    u.majorFaults = r.ru_majflt;
    u.voluntarySwitches = r.ru_nvcsw;
    u.involuntarySwitches = r.ru_nivcsw;
    u.cpuUs = Microseconds(CLOCK_THREAD_CPUTIME_ID);
    u.allocations = AllocationCount();
    return u;
  }

  // The last of `frames` as sorted.
  static void List(const char* which, const std::vector<Frame>& frames) {
    const char* wanted = std::getenv("SS_WORST_FRAMES");
    if (!wanted) return;
    size_t n = std::min(frames.size(), static_cast<size_t>(std::max(0, std::atoi(wanted))));
    std::fprintf(stderr, "%zu %s of %zu frames:\n%8s %10s %10s %6s %6s %6s %6s %6s\n", n, which, frames.size(), "frame",
                 "wall_us", "cpu_us", "minflt", "majflt", "vcsw", "ivcsw", "allocs");
    for (size_t i = 0; i < n; ++i) {
      const Frame& f = frames[frames.size() - 1 - i];
      std::fprintf(stderr, "%8lld %10.1f %10.1f %6ld %6ld %6ld %6ld %6zu\n", static_cast<long long>(f.index),
                   f.used.wallUs, f.used.cpuUs, f.used.minorFaults, f.used.majorFaults, f.used.voluntarySwitches,
                   f.used.involuntarySwitches, f.used.allocations);
    }
  }

  benchmark::State& state_;
  std::vector<Frame> frames_;
  size_t count_ = 0;
  ThreadUsage start_;
};

}  // namespace bench
