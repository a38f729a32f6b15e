// The analytics SDK on this machine. Its dependency check opens the durable outbox on a worker
// thread and reports the outcome from there, as the phone SDKs do (unavailable when the outbox
// file cannot be used). Once available it keeps every
// event (name, string parameters, the user id, the Unix time) in the outbox and sends them in
// batches, as {"events": [...]}, to POST /client/events on the publisher's server: one batch
// in flight at a time, every few seconds of real time, and on failure again later. Events stay
// in the outbox until the server has accepted them; a batch the server refuses as malformed
// (a 4xx answer) can never be accepted and is dropped with an error.
//
// Threads: only the check runs on the worker; everything else is called on the main thread,
// and only after IsAvailable() has turned true (the outbox is handed over through it).
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/sdk/detail/AnalyticsOutbox.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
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

  AnalyticsService() = default;
  // Waits for a check still running.
  ~AnalyticsService() override;
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  static AnalyticsService& Current();

  // Starts the check; `done` is called once, on the worker thread.
  void CheckAndFixDependenciesAsync(DependencyCallback done);
  bool IsAvailable() const { return available_.load(std::memory_order_acquire); }
  // Why the last check failed; read it only after its callback has run.
  const std::string& CheckError() const { return checkError_; }

  void SetUserId(std::string userId) { userId_ = std::move(userId); }
  const std::string& UserId() const { return userId_; }
  // Keeps one event for sending (nothing while the service is not available).
  void LogEvent(std::string_view name, const Parameters& parameters);

  // Sends the waiting events now (one batch) unless a batch is already in flight.
  void Flush();
  bool IsSending() const { return sending_; }
  int64_t WaitingCount();

  FramePhase Phase() const override { return FramePhase::EndOfFrame; }
  // Starts a batch when the beat has come round.
  void RunPhase() override;

 private:
  void SendBatch();
  void OnBatchDone(const HttpResponse& response);

  std::thread worker_;
  std::atomic<bool> available_{false};
  AnalyticsOutbox outbox_;
  std::string checkError_;
  std::string userId_;
  bool sending_ = false;
  // The batch in flight (through which outbox row, how many events) and its storage.
  int64_t batchLastId_ = 0;
  size_t batchCount_ = 0;
  std::vector<AnalyticsOutbox::Row> rows_;
  std::string body_;
  std::string url_;
  // Real time at which the next batch may start.
  float nextSendAt_ = 0.0f;
};

}  // namespace engine
