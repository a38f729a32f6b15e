// A stand-in for the publisher services that records every call, as "TryStage 3" and so on.
#pragma once

#include "game/services/PublisherLink.h"

#include <functional>
#include <string>
#include <vector>

namespace game_testing {

class RecordingPublisher : public game::PublisherLink {
 public:
  RecordingPublisher() { game::PublisherLink::Set(this); }
  ~RecordingPublisher() override { game::PublisherLink::Set(nullptr); }

  void TryStage(int stageNum, std::string_view stageName) override {
    calls.push_back("TryStage " + std::to_string(stageNum) + " " + std::string(stageName));
  }
  void ClearStage(int stageNum, std::string_view stageName) override {
    calls.push_back("ClearStage " + std::to_string(stageNum) + " " + std::string(stageName));
  }
  void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
  void CheckTimeAndShowInterstitial() override { calls.push_back("CheckTimeAndShowInterstitial"); }
  bool CheckNetworkReachability() override {
    calls.push_back("CheckNetworkReachability");
    return false;
  }

  // Rewarded videos run their reward only while `videosReward` is set (else none can be shown).
  void ShowRewardedVideo(std::function<void()> onReward) override {
    calls.push_back("ShowRewardedVideo");
    if (videosReward) onReward();
  }

  std::vector<std::string> calls;
  bool videosReward = false;
};

}  // namespace game_testing
