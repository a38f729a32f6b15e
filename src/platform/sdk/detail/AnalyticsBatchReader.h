// Reads the analytics outbox's oldest events and builds a batch's body on a thread of its own:
// the SQLite read and the body take a few hundred microseconds, too much for a frame. It reads
// through a connection of its own (the outbox is in WAL), so an event kept meanwhile on the
// game's thread never waits for it and is never lost: a read sees the outbox as it was when it
// began, and an event kept later has a larger id than any row read, so it stays for the next
// batch. The storage of a batch is kept for the next one, so a recurring read allocates nothing.
//
// Threads: Open runs on the analytics check's worker while no read runs; Read, IsReading, Wait
// and Result on the main thread.
#pragma once

#include "platform/sdk/detail/AnalyticsOutbox.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class AnalyticsBatchReader {
 public:
  struct Batch {
    std::string body;    // {"events": [...]}, oldest first
    int64_t lastId = 0;  // the outbox row of its newest event
    size_t count = 0;    // 0 when the outbox was empty
  };

  // Starts the thread (here, so no later frame makes it).
  AnalyticsBatchReader();
  AnalyticsBatchReader(const AnalyticsBatchReader&) = delete;
  AnalyticsBatchReader& operator=(const AnalyticsBatchReader&) = delete;

  // Opens the outbox file for reading; false, with `error` set, when it cannot be used.
  bool Open(const std::string& file, std::string& error);
  // Starts reading the oldest `maxEvents` events and returns at once; one read at a time.
  void Read(int maxEvents);
  bool IsReading() const { return reading_.load(std::memory_order_acquire); }
  // Waits until the read started last has finished.
  void Wait();
  // The batch of the last finished read, until the next Read.
  const Batch& Result() const { return batch_; }

 private:
  void Run(const std::stop_token& stop);
  void BuildBatch();

  AnalyticsOutbox outbox_;
  std::vector<AnalyticsOutbox::Row> rows_;
  Batch batch_;
  int maxEvents_ = 0;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable done_;
  bool requested_ = false;
  std::atomic<bool> reading_{false};
  // Last: stopped and joined before the rest goes.
  std::jthread thread_;
};

}  // namespace engine
