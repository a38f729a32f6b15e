// The publisher's side of the game's PublisherLink: the calls the game makes (stage events, ads,
// the offline guard) reach the publisher's managers through their `instance`; a manager that
// the running scenes have not made drops the call.
#pragma once

#include "game/services/PublisherLink.h"

namespace publisher {

class PublisherServices : public game::PublisherLink {
 public:
  void TryStage(int stageNum, std::string_view stageName) override;
  void ClearStage(int stageNum, std::string_view stageName) override;
  void ShowInterstitial() override;
  void CheckTimeAndShowInterstitial() override;
  bool CheckNetworkReachability() override;
  void ShowRewardedVideo(std::function<void()> onReward) override;
};

}  // namespace publisher
