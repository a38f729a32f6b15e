// The interval between ad breaks, on real time.
#include "publisher/TimeInterstitialShower.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/FieldVisitor.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/AdMediation.h"
#include "platform/time/Time.h"
#include "publisher/AdsManager.h"

namespace publisher {

// Lets an interstitial through only when more than the interval has passed on the real clock since
// lastShown. That time is set at start and again whenever an interstitial closes or a rewarded
// video pays out, so either kind of ad restarts the wait.
SS_DEFINE_TYPE(TimeInterstitialShower);

TimeInterstitialShower* TimeInterstitialShower::instance = nullptr;

TimeInterstitialShower::TimeInterstitialShower() { receivesFrameUpdates_ = false; }

void TimeInterstitialShower::Fields(engine::FieldVisitor& v) { v("interval", interval); }

void TimeInterstitialShower::OnCreate() {
  if (instance) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
}

void TimeInterstitialShower::OnDestroy() {
  // A duplicate destroyed in OnCreate() also comes through here and must not clear the first one's
  // pointer.
  if (instance == this) instance = nullptr;
}

void TimeInterstitialShower::OnStart() {
  // A duplicate may still be started before it is gone; it must not subscribe to the SDK.
  if (instance != this) return;
  lastShown = engine::Time::RealTime();
  engine::AdMediation& sdk = engine::AdMediation::Current();
  connections_.push_back(
      sdk.Interstitial.hidden.Add([this](const std::string& id, const engine::AdInfo& info) { ResetTime(id, info); }));
  connections_.push_back(
      sdk.Rewarded.rewardReceived.Add([this](const std::string& id, const engine::AdReward& reward,
                                             const engine::AdInfo& info) { ResetTime(id, reward, info); }));
}

void TimeInterstitialShower::CheckTimeAndShowInterstitial() {
  const float elapsed = engine::Time::RealTime() - lastShown;
  // The comparison is strict: with an interval of 30, exactly 30 s is still too early.
  if (!(elapsed > interval)) return;
  // lastShown is not touched here. If no ad was ready, nothing closes, and the next check may try
  // again without a new wait.
  if (AdsManager::instance) AdsManager::instance->ShowInterstitial();
  engine::Log::Info("====Interval  " + engine::Format("{0}", engine::Time::RealTime() - lastShown));
}

void TimeInterstitialShower::ResetTime() { lastShown = engine::Time::RealTime(); }

void TimeInterstitialShower::ResetTime(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
  ResetTime();
}

void TimeInterstitialShower::ResetTime(const std::string& /*adUnitId*/, const engine::AdReward& /*reward*/,
                                       const engine::AdInfo& /*adInfo*/) {
  ResetTime();
}

}  // namespace publisher
