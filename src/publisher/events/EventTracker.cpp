// Stage events, the dependency check's hand-over and the ready step.
#include "publisher/events/EventTracker.h"

#include "game/dev/RunTrace.h"
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "publisher/access/Tollbeam.h"

#include <exception>
#include <vector>

namespace publisher {

namespace {

// Passes events to the analytics service while the tracker is ready and otherwise only traces them
// as dropped. Starting it clears the ready flag and begins the dependency check, whose answer
// travels through the shared atomic to the next Poll. A good answer leads to Ready, which opens
// the gate, subscribes to ad revenue, sets the user id and reports the app-open event. Stage,
// custom and revenue events all leave through Send, the one place where the flag is tested.
constexpr const char* kAdKinds[][2] = {{"Interstitial", "interstitial"}, {"Rewarded", "RV"}, {"Banner", "BN"}};

// A null parameters pointer marks a dropped event: its trace line carries the name and dropped =
// true, without the parameters.
void TraceEvent(std::string_view eventName, const engine::AnalyticsService::Parameters* parameters) {
  std::vector<game::TraceField> fields{{"name", eventName}};
  if (!parameters) {
    fields.push_back({"dropped", true});
  } else {
    for (const auto& [key, value] : *parameters) fields.push_back({key, value});
  }
  game::RunTrace::Write("analytics", fields);
}

}  // namespace

std::string EventTracker::StageValue(int stageNum, std::string_view stageName) {
  return engine::Format("{0} {1:000}", stageName, stageNum);
}

void EventTracker::initialize() {
  ready_.store(false, std::memory_order_release);
  answer_->store(Answer::WAITING);
  // The completion captures a copy of the shared pointer and not this, so a late answer writes to
  // memory that is still alive.
  engine::AnalyticsService::Current().CheckAndFixDependenciesAsync([answer = answer_](engine::DependencyStatus status) {
    answer->store(status == engine::DependencyStatus::AVAILABLE ? Answer::AVAILABLE : Answer::UNAVAILABLE);
  });
}

void EventTracker::Poll() {
  Answer answer = answer_->load();
  if (answer != Answer::AVAILABLE && answer != Answer::UNAVAILABLE) return;
  // Taking the answer back to NONE makes it count once; later frames return at the test above.
  // After an unavailable answer the tracker stays not ready until initialize is called again.
  answer_->store(Answer::NONE);
  if (answer == Answer::UNAVAILABLE) {
    engine::Log::Error("[TT] Could not resolve all analytics dependencies: unavailable (" +
                       engine::AnalyticsService::Current().CheckError() + ")");
    return;
  }
  Ready();
}

void EventTracker::Ready() {
  // Must come before the Send below, which would otherwise drop the app-open event.
  ready_.store(true, std::memory_order_release);
  HookUpAdRevenue();
  // CustomUserID starts the daily access library if it is not running yet, so this line can also
  // set off the access report.
  engine::AnalyticsService::Current().SetUserId(Tollbeam::CustomUserID());
  Send(engine::AnalyticsService::APP_OPEN, {});
}

void EventTracker::HookUpAdRevenue() {
  try {
    const engine::IntegratedService* ads = engine::IntegratedServices::Find(engine::IntegratedServices::AD_MEDIATION);
    // A build may integrate the SDK without a revenue hook, so the function itself is tested as
    // well as the service.
    if (!ads || !ads->subscribeRevenuePaid) {
      engine::Log::Warning("[TT] The ad-mediation SDK is not integrated; ad revenue is not tracked");
      return;
    }
    engine::Log::Info("Get Ad Info");
    engine::Log::Info("[TT] Get adInfo type engine::AdRevenueInfo");
    engine::Log::Info("[TT] Get track ad revenue method info");
    auto handler = [self = std::weak_ptr<EventTracker*>(self_)](const std::string& adUnitId,
                                                                const engine::AdRevenueInfo& info) {
      if (auto tracker = self.lock()) (*tracker)->TrackAdRevenue(adUnitId, info);
    };
    // The first text of each pair is the ad kind given to the SDK; the second is only the short
    // name in the log. A kind that the SDK turns down is passed over and the others are still
    // tried.
    for (const auto& [kind, shortName] : kAdKinds) {
      engine::Log::Info(engine::Format("[TT] Get {0} callback", shortName));
      engine::Log::Info(engine::Format("[TT] Get {0} on revenue paid", shortName));
      if (ads->subscribeRevenuePaid(kind, handler)) {
        engine::Log::Info(engine::Format("[TT] Add event hander {0}", shortName));
      }
    }
  } catch (const std::exception& e) {
    // A failed hookup costs only the revenue events: Ready goes on to the user id and app-open.
    engine::Log::Exception(std::string("[TT] The ad revenue hookup failed: ") + e.what());
  }
}

void EventTracker::TrackAdRevenue(const std::string& adUnitId, const engine::AdRevenueInfo& info) {
  // Revenue is sent as text with six decimals, since one impression can earn a tiny fraction:
  // 0.0125 becomes "0.012500".
  Send("ad_impression", {{"ad_unit_id", adUnitId},
                         {"ad_network", info.networkName},
                         {"placement", info.placement},
                         {"value", engine::Format("{0:F6}", info.revenue)}});
}

void EventTracker::TryStage(int stageNum, std::string_view stageName) { SendStageEvent("Try", stageNum, stageName); }

void EventTracker::ClearStage(int stageNum, std::string_view stageName) {
  SendStageEvent("Clear", stageNum, stageName);
}

void EventTracker::SendStageEvent(std::string_view eventName, int stageNum, std::string_view stageName) {
  // The stage name is both the parameter's key and the start of its value: stage 7 of "Stage"
  // sends Stage = "Stage 007".
  Send(eventName, {{std::string(stageName), StageValue(stageNum, stageName)}});
}

void EventTracker::LogCustomEvent(std::string_view eventName, const std::map<std::string, std::string>& parameters) {
  Send(eventName, engine::AnalyticsService::Parameters(parameters.begin(), parameters.end()));
}

void EventTracker::Send(std::string_view eventName, const engine::AnalyticsService::Parameters& parameters) {
  if (!IsReady()) {
    TraceEvent(eventName, nullptr);
    return;
  }
  engine::AnalyticsService::Current().LogEvent(eventName, parameters);
  TraceEvent(eventName, &parameters);
}

}  // namespace publisher
