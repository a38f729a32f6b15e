// The publisher's link to the analytics SDK: stage tries and clears, custom events, the user id
// and the app-open event. Events are sent only while ready; while the SDK's dependency check is
// running (or after it failed) they are dropped, not queued. Each event, sent or dropped, is a
// trace event `analytics`.
//
// The check answers on the SDK's worker thread. That thread only hands the answer over (an
// atomic); the ready step itself (the flag, the revenue hookup, the user id, app-open) runs on
// the main thread at the next Poll, so nothing else is touched from the worker.
#pragma once

#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/IntegratedServices.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace publisher {

class EventTracker {
 public:
  // Ready when made; initialize makes it wait for the SDK.
  EventTracker() = default;
  EventTracker(const EventTracker&) = delete;
  EventTracker& operator=(const EventTracker&) = delete;

  void initialize();
  // Runs the ready step once the check has answered "available"; called every frame.
  void Poll();
  bool IsReady() const { return ready_.load(std::memory_order_acquire); }

  void TryStage(int stageNum, std::string_view stageName);
  void ClearStage(int stageNum, std::string_view stageName);
  void LogCustomEvent(std::string_view eventName, const std::map<std::string, std::string>& parameters);

  // "Stage 007": the stage name, a space and the number with at least three digits.
  static std::string StageValue(int stageNum, std::string_view stageName);

 private:
  enum class Answer : int { NONE, WAITING, AVAILABLE, UNAVAILABLE };

  void Ready();
  void HookUpAdRevenue();
  void TrackAdRevenue(const std::string& adUnitId, const engine::AdRevenueInfo& info);
  void SendStageEvent(std::string_view eventName, int stageNum, std::string_view stageName);
  void Send(std::string_view eventName, const engine::AnalyticsService::Parameters& parameters);

  std::atomic<bool> ready_{true};
  // Shared with the worker's completion, which may outlive this tracker.
  std::shared_ptr<std::atomic<Answer>> answer_ = std::make_shared<std::atomic<Answer>>(Answer::NONE);
  // The ad SDK keeps the revenue handlers; they hold this only weakly, so a handler called
  // after the tracker has gone does nothing.
  std::shared_ptr<EventTracker*> self_ = std::make_shared<EventTracker*>(this);
};

}  // namespace publisher
