// The game's calls into the publisher services (ads, timed interstitials, stage events, the
// offline guard). The publisher layer sits above the game, so it plugs its managers in here;
// until something is plugged in, every call does nothing.
#pragma once

#include <functional>
#include <string_view>

namespace game {

class PublisherLink {
 public:
  virtual ~PublisherLink() = default;

  // A stage try and a stage clear for the analytics layer.
  virtual void TryStage(int /*stageNum*/, std::string_view /*stageName*/) {}
  virtual void ClearStage(int /*stageNum*/, std::string_view /*stageName*/) {}
  // An interstitial now, without the interval check.
  virtual void ShowInterstitial() {}
  // An interstitial only if the minimum interval has passed.
  virtual void CheckTimeAndShowInterstitial() {}
  // Shows or hides the offline screen; true while it is shown.
  virtual bool CheckNetworkReachability() { return false; }
  // A rewarded video; `onReward` runs only once it has been watched to its reward (never
  // while no video can be shown).
  virtual void ShowRewardedVideo(std::function<void()> /*onReward*/) {}

  // The link in use: the plugged-in one, or one that does nothing.
  static PublisherLink& Get();
  // Plugs `link` in (none: back to doing nothing). The caller keeps it alive while plugged in.
  static void Set(PublisherLink* link);
};

}  // namespace game
