// The key-value store's cost per frame that saves: writes and the end-of-frame commit (target:
// under 2 ms, worst frame included), and the cached reads. The store lives in the system's
// temporary folder, which must be on a real disk for the figures to mean anything.
#include "AllocationCounter.h"
#include "platform/services/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace {

// A store in a fresh temporary folder, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "snatch-street-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data()) ? pattern : std::string(".");
    store_.emplace(folder_ + "/progress.db");
  }
  ~BenchStore() {
    store_.reset();
    std::error_code error;
    if (folder_ != ".") std::filesystem::remove_all(folder_, error);
  }
  engine::KeyValueStore& Get() { return *store_; }

 private:
  std::string folder_;
  std::optional<engine::KeyValueStore> store_;
};

const char* const kSaveKeys[] = {
    "STAGE", "BEST_SCORE",          "STAR_SCORE",          "RANKING",    "HAPTICS",          "SOUNDS", "REVIEW",
    "MONEY", "UPGRADE_MONEY_LEVEL", "UPGRADE_SPEED_LEVEL", "UPGRADE_RV", "LAST_UPGRADE_TYPE"};

// One changed value, committed as the end of the frame does. The commit writes the log
// without syncing; the store's own thread syncs it and checkpoints it, so neither the fsync
// nor the checkpoint's sync of the database file lands in a frame.
void BM_WriteAndCommit(benchmark::State& state) {
  BenchStore store;
  store.Get().SetInt("MONEY", 0);
  store.Get().Commit();
  int money = 0;
  double worst = 0.0;
  bench::AllocationMeter meter(state);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    store.Get().SetInt("MONEY", ++money);
    store.Get().Commit();
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    worst = std::max(worst, took.count());
  }
  meter.Finish();
  state.counters["worst_us"] = worst;
}
BENCHMARK(BM_WriteAndCommit)->Unit(benchmark::kMicrosecond);

// The game's save: all twelve keys written, two of them changed (a purchase: money and a
// level), then `finish` (the frame's commit); the worst frame is reported next to the mean.
void SaveFrames(benchmark::State& state, void (*finish)(engine::KeyValueStore&)) {
  BenchStore store;
  for (const char* key : kSaveKeys) store.Get().SetInt(key, 0);
  store.Get().Flush();
  int money = 0;
  double worst = 0.0;
  bench::AllocationMeter meter(state);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    ++money;
    for (const char* key : kSaveKeys) store.Get().SetInt(key, key == kSaveKeys[7] || key == kSaveKeys[9] ? money : 0);
    finish(store.Get());
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    worst = std::max(worst, took.count());
  }
  meter.Finish();
  state.counters["worst_us"] = worst;
}

void BM_SaveAllKeysAndCommit(benchmark::State& state) {
  SaveFrames(state, [](engine::KeyValueStore& store) { store.Commit(); });
}
BENCHMARK(BM_SaveAllKeysAndCommit)->Unit(benchmark::kMicrosecond);

// For comparison, what the same frame would cost if it waited for the sync to the device
// itself (as a commit with synchronous=FULL does): the work the store's thread takes over.
void BM_SaveAllKeysCommitAndWaitForSync(benchmark::State& state) {
  SaveFrames(state, [](engine::KeyValueStore& store) { store.Flush(); });
}
BENCHMARK(BM_SaveAllKeysCommitAndWaitForSync)->Unit(benchmark::kMicrosecond);

void BM_CachedRead(benchmark::State& state) {
  BenchStore store;
  for (const char* key : kSaveKeys) store.Get().SetInt(key, 1);
  store.Get().Commit();
  bench::AllocationMeter meter(state);
  for (auto _ : state) benchmark::DoNotOptimize(store.Get().GetInt("UPGRADE_SPEED_LEVEL"));
  meter.Finish();
}
BENCHMARK(BM_CachedRead);

}  // namespace

BENCHMARK_MAIN();
