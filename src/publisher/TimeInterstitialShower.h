// Keeps interstitials from coming too often: a stage load (from stage 3 on) shows one only when
// `interval` seconds of real time have passed since the last ad break, that is since the last
// interstitial was closed or the last rewarded video paid its reward (or since start-up).
#pragma once

#include "platform/core/Component.h"
#include "platform/sdk/AdEvent.h"
#include "platform/sdk/AdInfo.h"

#include <string>
#include <vector>

namespace publisher {

class TimeInterstitialShower : public engine::Component {
  SS_OBJECT(TimeInterstitialShower, engine::Component)

 public:
  static TimeInterstitialShower* instance;

  TimeInterstitialShower();
  void Fields(engine::FieldVisitor& v) override;

  void SetInterval(float newInterval) { interval = newInterval; }
  void CheckTimeAndShowInterstitial();
  void ResetTime();
  // The SDK's interstitial hidden event.
  void ResetTime(const std::string& adUnitId, const engine::AdInfo& adInfo);
  // The SDK's rewarded reward-received event.
  void ResetTime(const std::string& adUnitId, const engine::AdReward& reward, const engine::AdInfo& adInfo);

  // Designer data: seconds between ad breaks.
  float interval = 0.0f;
  // Real time since start-up at the last ad break.
  float lastShown = 0.0f;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  std::vector<engine::AdConnection> connections_;
};

}  // namespace publisher
