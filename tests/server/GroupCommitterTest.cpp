// Many requests at once: each is answered only after a commit that holds its records, commits
// gather what came in meanwhile, and a failed commit fails every request it held.
#include "server/GroupCommitter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class CountingStorage : public server::Storage {
 public:
  explicit CountingStorage(bool works) : works_(works) {}
  bool Write(const server::WriteBatch& batch) override {
    std::lock_guard lock(mutex_);
    ++commits;
    if (works_) records += batch.accesses.size();
    return works_;
  }
  server::DailyStats ReadDailyStats() override { return {}; }
  std::vector<server::FunnelRow> ReadFunnel() override { return {}; }

  std::mutex mutex_;
  size_t commits = 0;
  size_t records = 0;

 private:
  bool works_;
};

// Submits `perThread` one-record batches from each of `threads` threads; how many were stored.
size_t SubmitFromThreads(server::GroupCommitter& committer, int threads, int perThread) {
  std::atomic<size_t> stored{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (int i = 0; i < perThread; ++i) {
        server::WriteBatch batch;
        batch.accesses.emplace_back();
        if (committer.Submit(std::move(batch))) ++stored;
      }
    });
  }
  for (std::thread& w : workers) w.join();
  return stored;
}

TEST(GroupCommitterTest, EveryRequestIsAnsweredAfterACommitThatHeldIt) {
  CountingStorage storage(true);
  {
    server::GroupCommitter committer(storage);
    EXPECT_EQ(SubmitFromThreads(committer, 16, 50), 800u);
  }
  EXPECT_EQ(storage.records, 800u);
  EXPECT_LE(storage.commits, 800u);
}

TEST(GroupCommitterTest, AFailedCommitFailsTheRequestsItHeld) {
  CountingStorage storage(false);
  server::GroupCommitter committer(storage);
  EXPECT_EQ(SubmitFromThreads(committer, 4, 10), 0u);
}

}  // namespace
