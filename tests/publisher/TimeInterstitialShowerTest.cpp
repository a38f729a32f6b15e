// The interval between ad breaks: the check at 59 and 61 s, and what restarts it.
#include "publisher/TimeInterstitialShower.h"

#include "platform/core/Log.h"
#include "platform/time/Time.h"
#include "publisher/support/PublisherTest.h"

#include <gtest/gtest.h>

namespace {

using publisher::AdLoadingOrder;
using publisher::TimeInterstitialShower;

class TimeInterstitialShowerTest : public publisher_testing::PublisherTest {
 protected:
  TimeInterstitialShowerTest() {
    // Set before the manager is made, so that its first rewarded video already has this length.
    Settings().rewardedLength = 2.0f;
    ads = MakeAdsManager(AdLoadingOrder::Inter_Reward_Banner, 0.0f);
    shower = scene().CreateObject("Shower")->AddComponent<TimeInterstitialShower>();
    shower->SetInterval(60.0f);
    shown = Sdk().Interstitial.displayed.Add([this](const std::string&, const engine::AdInfo&) { ++interstitials; });
    Step();
  }

  // Runs until `seconds` of real time have passed since the last ad break.
  void RunUntilSinceLastBreak(float seconds) {
    // Only the time still missing is run: with 59 s already gone since the break, asking for 61
    // runs 2 s more.
    RunSeconds(seconds - (engine::Time::RealTime() - shower->lastShown), 0.25f);
  }
  // Closes the ad on screen; the real time of the close.
  float CloseShownAd() {
    Sdk().GetShownCreative()->Close();
    // Read before the Step moves the clock on, so that it equals the time the shower notes at the
    // close.
    const float closedAt = engine::Time::RealTime();
    Step();
    return closedAt;
  }

  publisher::AdsManager* ads = nullptr;
  TimeInterstitialShower* shower = nullptr;
  int interstitials = 0;
  engine::AdConnection shown;
};

TEST_F(TimeInterstitialShowerTest, ChecksShowNothingAt59SecondsAndAnInterstitialAt61) {
  RunUntilSinceLastBreak(59.0f);
  shower->CheckTimeAndShowInterstitial();
  EXPECT_EQ(interstitials, 0);
  RunUntilSinceLastBreak(61.0f);
  engine::LogCapture log;
  shower->CheckTimeAndShowInterstitial();
  EXPECT_EQ(interstitials, 1);
  EXPECT_TRUE(log.Contains("====Interval  61"));
}

TEST_F(TimeInterstitialShowerTest, AClosedInterstitialFromAnywhereRestartsTheInterval) {
  RunSeconds(30.0f, 0.25f);
  ads->ShowInterstitial();  // the death restart's, without asking the shower
  RunSeconds(5.0f, 0.25f);
  const float closedAt = CloseShownAd();
  EXPECT_FLOAT_EQ(shower->lastShown, closedAt);
  // Counted from the close. The ad was up for 5 s, so an interval counted from its showing would
  // already stand at 64 s here and the check would show an ad.
  RunUntilSinceLastBreak(59.0f);
  shower->CheckTimeAndShowInterstitial();
  EXPECT_EQ(interstitials, 1);
  RunUntilSinceLastBreak(61.0f);
  shower->CheckTimeAndShowInterstitial();
  EXPECT_EQ(interstitials, 2);
}

TEST_F(TimeInterstitialShowerTest, OnlyARewardedVideoThatPaysItsRewardRestartsTheInterval) {
  RunSeconds(5.0f, 0.25f);
  const float startUp = shower->lastShown;
  ads->ShowRewardedVideo([] {});
  // Half of the 2 s video, so the close below comes before the reward.
  RunSeconds(1.0f, 0.25f);
  CloseShownAd();  // before its reward
  EXPECT_EQ(shower->lastShown, startUp);
  ads->ShowRewardedVideo([] {});
  RunSeconds(2.5f, 0.25f);
  // The reward came 2 s into the 2.5 s run, which is 0.5 s ago. The interval restarts at the
  // reward, while the video is still on screen.
  EXPECT_FLOAT_EQ(shower->lastShown, engine::Time::RealTime() - 0.5f);
}

TEST_F(TimeInterstitialShowerTest, WithIntervalZeroEveryCheckShowsAReadyInterstitial) {
  shower->SetInterval(0.0f);
  for (int i = 1; i <= 3; ++i) {
    Step();
    shower->CheckTimeAndShowInterstitial();
    EXPECT_EQ(interstitials, i);
    // The next interstitial loads only after this one is closed, and the Step inside gives it time
    // to get ready for the next round.
    CloseShownAd();
  }
}

}  // namespace
