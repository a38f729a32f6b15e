// Plugs the publisher's ad and offline-guard managers into the game's PublisherLink: the
// game's calls go to whichever managers the running scenes have made (none: nothing happens).
// Stage events are left to the events manager's own link.
#pragma once

#include "game/services/PublisherLink.h"

namespace publisher {

class PublisherServices : public game::PublisherLink {
 public:
  void ShowInterstitial() override;
  void CheckTimeAndShowInterstitial() override;
  bool CheckNetworkReachability() override;
  void ShowRewardedVideo(std::function<void()> onReward) override;
};

}  // namespace publisher
