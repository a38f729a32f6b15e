// The game's publisher calls, routed to the managers.
#include "publisher/PublisherServices.h"

#include "publisher/AdsManager.h"
#include "publisher/AirplaneManager.h"
#include "publisher/TimeInterstitialShower.h"
#include "publisher/events/EventsManager.h"

namespace publisher {

// Passes each game call to the manager concerned, looking its instance up anew every time. No
// pointer is kept here, so managers may come and go with their scenes.
void PublisherServices::TryStage(int stageNum, std::string_view stageName) {
  if (EventsManager::instance) EventsManager::instance->TryStage(stageNum, stageName);
}

void PublisherServices::ClearStage(int stageNum, std::string_view stageName) {
  if (EventsManager::instance) EventsManager::instance->ClearStage(stageNum, stageName);
}

void PublisherServices::ShowInterstitial() {
  if (AdsManager::instance) AdsManager::instance->ShowInterstitial();
}

void PublisherServices::CheckTimeAndShowInterstitial() {
  if (TimeInterstitialShower::instance) TimeInterstitialShower::instance->CheckTimeAndShowInterstitial();
}

// Without a manager the answer is false, the same as when no offline screen is shown, so the game
// carries on.
bool PublisherServices::CheckNetworkReachability() {
  return AirplaneManager::Instance && AirplaneManager::Instance->CheckNetworkReachability();
}

// Without a manager onReward is dropped uncalled, so a caller must not wait for it.
void PublisherServices::ShowRewardedVideo(std::function<void()> onReward) {
  if (AdsManager::instance) AdsManager::instance->ShowRewardedVideo(std::move(onReward));
}

}  // namespace publisher
