// The game's publisher calls, routed to the managers.
#include "publisher/PublisherServices.h"

#include "publisher/AdsManager.h"
#include "publisher/AirplaneManager.h"
#include "publisher/TimeInterstitialShower.h"

namespace publisher {

void PublisherServices::ShowInterstitial() {
  if (AdsManager::instance) AdsManager::instance->ShowInterstitial();
}

void PublisherServices::CheckTimeAndShowInterstitial() {
  if (TimeInterstitialShower::instance) TimeInterstitialShower::instance->CheckTimeAndShowInterstitial();
}

bool PublisherServices::CheckNetworkReachability() {
  return AirplaneManager::Instance && AirplaneManager::Instance->CheckNetworkReachability();
}

void PublisherServices::ShowRewardedVideo(std::function<void()> onReward) {
  if (AdsManager::instance) AdsManager::instance->ShowRewardedVideo(std::move(onReward));
}

}  // namespace publisher
