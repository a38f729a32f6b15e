// The analytics SDK on this machine. Its dependency check opens the durable outbox on a worker
// thread and reports the outcome from there, as the phone SDKs do (unavailable when the outbox
// file cannot be used). Once available it keeps every
// event (name, string parameters, the user id, the Unix time) in the outbox and sends them in
// batches, as {"events": [...]}, to POST /client/events on the publisher's server: one batch
// in flight at a time, every few seconds of real time, and on failure again later. Events stay
// in the outbox until the server has accepted them; a batch the server refuses as malformed
// (a 4xx answer) can never be accepted and is dropped with an error.
//
// Threads: the check runs on a worker, and each batch is read from the outbox and built on the
// batch reader's thread; everything else is called on the main thread, and only after
// IsAvailable() has turned true (the outbox is handed over through it). A batch is handed to
// the reader in one frame and posted from a later one, and its outcome is handled on the main
// thread.
//
// A run with fixed frame times (headless, tests) goes far faster than real time while the check
// keeps the machine's time: on a busy disk its answer could come any number of frames late, and
// the events of those frames be dropped. Such a run has the start wait for the check instead.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/sdk/detail/AnalyticsBatchReader.h"
#include "platform/sdk/detail/AnalyticsOutbox.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpResponse;

enum class DependencyStatus { AVAILABLE, UNAVAILABLE };

class AnalyticsService : public EngineSystem {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;
  using DependencyCallback = std::function<void(DependencyStatus)>;

  // The standard event of an application start.
  static constexpr std::string_view APP_OPEN = "app_open";
  // Events in one batch at most.
  static constexpr int BATCH_SIZE = 100;

  AnalyticsService();
  // Waits for a check still running.
  ~AnalyticsService() override;
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  static AnalyticsService& Current();

  // Starts the check; `done` is called once, on the worker thread (before this returns when the
  // check is waited for and answers in time).
  void CheckAndFixDependenciesAsync(DependencyCallback done);
  // Whether a check's start waits for its answer (at most kLongestCheckWait); off by default.
  void SetWaitForCheck(bool wait) { waitForCheck_ = wait; }
  bool IsAvailable() const { return available_.load(std::memory_order_acquire); }
  // Why the last check failed; read it only after its callback has run.
  const std::string& CheckError() const { return checkError_; }

  void SetUserId(std::string userId) { userId_ = std::move(userId); }
  const std::string& UserId() const { return userId_; }
  // Keeps one event for sending (nothing while the service is not available).
  void LogEvent(std::string_view name, const Parameters& parameters);

  // Sends the waiting events now (one batch, waiting for its read) unless a batch is already
  // in flight.
  void Flush();
  bool IsSending() const { return reading_ || sending_; }
  int64_t WaitingCount();

  FramePhase Phase() const override { return FramePhase::EndOfFrame; }
  // Starts reading a batch when the beat has come round, and posts one that has been read.
  void RunPhase() override;

 private:
  void StartBatch();
  void PostBatch();
  void OnBatchDone(const HttpResponse& response);

  static constexpr std::chrono::seconds kLongestCheckWait{10};

  std::future<void> check_;
  bool waitForCheck_ = false;
  std::atomic<bool> available_{false};
  AnalyticsOutbox outbox_;
  std::string checkError_;
  std::string userId_;
  // A batch is being read by the reader, or posted and not yet answered.
  bool reading_ = false;
  bool sending_ = false;
  // The batch in flight (through which outbox row, how many events) and the URL's storage.
  int64_t batchLastId_ = 0;
  size_t batchCount_ = 0;
  std::string url_;
  // Real time at which the next batch may start.
  float nextSendAt_ = 0.0f;
  // Last: its thread stops before the rest goes.
  AnalyticsBatchReader reader_;
};

}  // namespace engine
