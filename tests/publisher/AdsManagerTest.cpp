// The ad manager over the house-ad network: the bring-up order, the load retries, rewarded
// videos and their rewards, the banner, the id asset and a second manager.
#include "publisher/AdsManager.h"

#include "game/dev/InputScriptPlayer.h"
#include "platform/core/Log.h"
#include "platform/time/Time.h"
#include "publisher/support/PublisherTest.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

using publisher::AdLoadingOrder;
using publisher::AdsManager;

class AdsManagerTest : public publisher_testing::PublisherTest {
 protected:
  // Notes the real time of every interstitial load failure in `failureTimes`.
  void RecordFailures() {
    // The handler captures this fixture, so the connection is kept as a member beside the vector
    // it writes to.
    failures = Sdk().Interstitial.loadFailed.Add(
        [this](const std::string&, const engine::AdErrorInfo&) { failureTimes.push_back(engine::Time::RealTime()); });
  }
  // Declared before the connection: members go in reverse order, so the vector outlives the
  // connection whose handler fills it.
  std::vector<float> failureTimes;
  engine::AdConnection failures;
};

TEST(AdLoadingOrder, EachCodeNamesItsThreeKindsInOrder) {
  struct Case {
    AdLoadingOrder order;
    int first, second, third;
  };
  // The table fixes the kind numbers as 0 for the banner, 1 for the interstitial and 2 for the
  // rewarded video, so Reward_Banner_Inter reads 2, 0, 1. All six orders are listed.
  const Case cases[] = {
      {AdLoadingOrder::Inter_Reward_Banner, 1, 2, 0}, {AdLoadingOrder::Inter_Banner_Reward, 1, 0, 2},
      {AdLoadingOrder::Reward_Inter_Banner, 2, 1, 0}, {AdLoadingOrder::Reward_Banner_Inter, 2, 0, 1},
      {AdLoadingOrder::Banner_Inter_Reward, 0, 1, 2}, {AdLoadingOrder::Banner_Reward_Inter, 0, 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(publisher::AdKindAt(c.order, 0), c.first) << static_cast<int>(c.order);
    EXPECT_EQ(publisher::AdKindAt(c.order, 1), c.second) << static_cast<int>(c.order);
    EXPECT_EQ(publisher::AdKindAt(c.order, 2), c.third) << static_cast<int>(c.order);
  }
}

TEST_F(AdsManagerTest, RewardBannerInterWithADelayOfOneBringsThemUpOneSecondApart) {
  AdsManager* ads = MakeAdsManager(AdLoadingOrder::Reward_Banner_Inter, 1.0f);
  // With a delay of 1 s the rewarded video comes up at about 0 s, the banner at 1 s and the
  // interstitial at 2 s. The checks fall just after each, at 0.1, 1.1 and 2.1 s.
  RunSeconds(0.1f);
  EXPECT_EQ(ads->privacyString, "1---");
  EXPECT_TRUE(Sdk().HasUserConsent());
  EXPECT_FALSE(Sdk().IsDoNotSell());
  EXPECT_TRUE(ads->IsRewardedReady());
  EXPECT_FALSE(ads->isBannerCreated);
  EXPECT_FALSE(ads->IsInterstitialReady());
  RunSeconds(1.0f);
  EXPECT_TRUE(ads->isBannerCreated);
  EXPECT_FALSE(ads->IsInterstitialReady());
  RunSeconds(1.0f);
  EXPECT_TRUE(ads->IsInterstitialReady());
}

TEST_F(AdsManagerTest, FailedLoadsRetryAfterTwoFourAndEightSecondsAndASuccessStartsOverAtTwo) {
  Settings().failFirstLoads = 3;
  AdsManager* ads = MakeAdsManager(AdLoadingOrder::Inter_Reward_Banner, 3.0f);
  // Connected before any time is run, so the very first failure is noted as well.
  RecordFailures();
  // The failures fall at about 0, 2 and 6 s, and the fourth load is due at 6 + 8 = 14 s. At 13 s
  // it is therefore still missing, and at 15 s it is there.
  RunSeconds(13.0f);
  ASSERT_EQ(failureTimes.size(), 3u);
  EXPECT_NEAR(failureTimes[1] - failureTimes[0], 2.0f, 0.05f);
  EXPECT_NEAR(failureTimes[2] - failureTimes[1], 4.0f, 0.05f);
  EXPECT_FALSE(ads->IsInterstitialReady());
  RunSeconds(2.0f);  // the fourth load, 8 s after the third failure
  EXPECT_TRUE(ads->IsInterstitialReady());
  EXPECT_EQ(ads->retryAttempt_IS, 0);

  // The next load (after the shown one is closed) fails: the wait is 2 s again.
  Settings().fillRate = 0.0f;
  // The ad shown here was loaded before the fill rate dropped to 0. Closing it asks for the next
  // one, and that load is the fourth failure.
  ads->ShowInterstitial();
  Sdk().GetShownCreative()->Close();
  RunSeconds(0.1f);
  ASSERT_EQ(failureTimes.size(), 4u);
  // The success had put the count back to 0, so this failure makes it 1 and the wait RetryDelay(1)
  // = 2 s. Had the count run on from 3, the wait would be 16 s and the fifth failure would not
  // come in time.
  EXPECT_EQ(ads->retryAttempt_IS, 1);
  RunSeconds(2.0f);
  EXPECT_EQ(failureTimes.size(), 5u);
}

TEST_F(AdsManagerTest, TheRetryWaitDoublesWithoutEverOverflowing) {
  EXPECT_EQ(AdsManager::RetryDelay(1), 2.0f);
  EXPECT_EQ(AdsManager::RetryDelay(2), 4.0f);
  EXPECT_EQ(AdsManager::RetryDelay(3), 8.0f);
  // The delay is 2 to the power of the attempt. 2^31 is one more than a 32-bit int can hold, so
  // the power must not be worked out in int; a float holds it exactly.
  EXPECT_EQ(AdsManager::RetryDelay(31), 2147483648.0f);
  EXPECT_EQ(AdsManager::RetryDelay(40), 1099511627776.0f);
  // A float ends just below 2^128, so the exponent has to be capped somewhere for the result to
  // stay finite here.
  EXPECT_TRUE(std::isfinite(AdsManager::RetryDelay(INT_MAX)));
}

TEST_F(AdsManagerTest, ARewardedVideoPaysOnlyWhenWatchedToItsEnd) {
  Settings().rewardedLength = 5.0f;
  AdsManager* ads = MakeAdsManager(AdLoadingOrder::Reward_Inter_Banner);
  RunSeconds(0.1f);
  int rewards = 0;
  ads->ShowRewardedVideo([&rewards] { ++rewards; });
  ASSERT_NE(Sdk().GetShownCreative(), nullptr);
  // 4 of the 5 s are watched, so the close below comes before the reward is earned.
  RunSeconds(4.0f);
  ASSERT_TRUE(game::InputScriptPlayer::PressButton("close-ad"));  // closed a second early
  // Longer than the whole video, so a reward that was merely delayed would turn up within this
  // time.
  RunSeconds(6.0f);
  EXPECT_EQ(rewards, 0);

  ASSERT_TRUE(ads->IsRewardedReady());  // the next one loaded once the first was closed
  ads->ShowRewardedVideo([&rewards] { ++rewards; });
  // Just past the 5 s end. The reward is paid while the video is still on screen, before the
  // close.
  RunSeconds(5.1f);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(Sdk().GetShownCreative()->IsCloseShown());
  ASSERT_TRUE(game::InputScriptPlayer::PressButton("close-ad"));
  RunSeconds(0.1f);
  // Closing after the reward must not pay a second time, and the stored callback is emptied so
  // that a later video cannot run it again.
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(ads->onRewarded, nullptr);
}

TEST_F(AdsManagerTest, AnInterstitialCanBeClosedOnceItsCloseButtonShowsAndThenTheNextLoads) {
  AdsManager* ads = MakeAdsManager(AdLoadingOrder::Inter_Reward_Banner);
  RunSeconds(0.1f);
  ads->ShowInterstitial();
  ASSERT_NE(Sdk().GetShownCreative(), nullptr);
  // Showing uses up the loaded ad; the next one is loaded only once this one is closed.
  EXPECT_FALSE(ads->IsInterstitialReady());
  RunSeconds(2.5f);
  // The close button is not there yet at 2.5 s, so the press finds nothing. At 3.5 s it is.
  EXPECT_FALSE(game::InputScriptPlayer::PressButton("close-ad"));
  RunSeconds(1.0f);
  EXPECT_TRUE(game::InputScriptPlayer::PressButton("close-ad"));
  Step();
  EXPECT_EQ(Sdk().GetShownCreative(), nullptr);
  EXPECT_TRUE(ads->IsInterstitialReady());
}

TEST_F(AdsManagerTest, ARewardedVideoAskedForWithNothingLoadedNeverRewardsEvenWhenTheLoadSucceeds) {
  Settings().loadLatency = 1.0f;
  Settings().rewardedLength = 1.0f;
  // If the dropped request were played after all, the 1 s video would end, pay and close by
  // itself. The reward count would then give it away even though no ad was left on screen.
  Sdk().SetAutoClose(true);
  AdsManager* ads = MakeAdsManager(AdLoadingOrder::Reward_Inter_Banner);
  RunSeconds(0.1f);
  int rewards = 0;
  // Asked at 0.1 s, while the load needs 1 s. The request is dropped, not kept for when the load
  // succeeds.
  ads->ShowRewardedVideo([&rewards] { ++rewards; });
  EXPECT_EQ(Sdk().GetShownCreative(), nullptr);
  RunSeconds(2.0f);
  EXPECT_TRUE(ads->IsRewardedReady());
  RunSeconds(3.0f);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(Sdk().GetShownCreative(), nullptr);
}

TEST_F(AdsManagerTest, ARewardedVideoWithoutARewardWarnsAndStillShows) {
  AdsManager* ads = MakeAdsManager(AdLoadingOrder::Reward_Inter_Banner);
  RunSeconds(0.1f);
  // Made before the call, since the warning is logged during it.
  engine::LogCapture log;
  ads->ShowRewardedVideo(nullptr);
  EXPECT_TRUE(log.Contains("[AdsManager] CANNOT show rewarded video without reward!"));
  EXPECT_NE(Sdk().GetShownCreative(), nullptr);
}

TEST_F(AdsManagerTest, TheBannerShowsWhenAskedBeforeOrAfterItIsCreatedButNotBeforeTheSdkStarts) {
  Settings().initLatency = 0.5f;
  AdsManager* ads = MakeAdsManager(AdLoadingOrder::Inter_Reward_Banner, 1.0f);
  ads->ShowBanner();  // the SDK is still starting: nothing happens
  // The early request is not remembered either, so the banner has to be asked for again after the
  // start.
  EXPECT_FALSE(ads->showBannerOnLoad);
  RunSeconds(0.6f);
  ads->ShowBanner();  // started, banner not yet made: shown once made
  EXPECT_TRUE(ads->showBannerOnLoad);
  EXPECT_FALSE(Sdk().IsBannerShown());
  // The SDK starts at 0.5 s and the banner is third in the order, two delays of 1 s later, at 2.5
  // s. This run ends at 2.6 s.
  RunSeconds(2.0f);
  EXPECT_TRUE(ads->isBannerCreated);
  EXPECT_TRUE(Sdk().IsBannerShown());
  ads->HideBannder();
  EXPECT_FALSE(Sdk().IsBannerShown());
  ads->ShowBanner();  // made: shown at once
  EXPECT_TRUE(Sdk().IsBannerShown());
}

TEST_F(AdsManagerTest, ASecondManagerDestroysItsObjectAndLeavesTheFirst) {
  AdsManager* first = MakeAdsManager();
  AdsManager* second = MakeAdsManager();
  EXPECT_EQ(AdsManager::instance, first);
  // The duplicate is marked as destroyed but can still be read here. After the Step only the
  // static instance is looked at.
  EXPECT_TRUE(second->gameObject().IsDestroyed());
  EXPECT_FALSE(first->gameObject().IsDestroyed());
  Step();
  EXPECT_EQ(AdsManager::instance, first);
}

TEST_F(AdsManagerTest, OnlyExactlyOneLoadedIdAssetMakesTheKindsValid) {
  engine::Resources::Current().SetRoot(SS_FIXTURES_DIR);
  const char* assets[] = {"Publisher/First Ad Unit ID", "Publisher/Second Ad Unit ID"};
  for (int loaded : {0, 1, 2}) {
    // Empties the cache, so that assets loaded in an earlier round do not add to this round's
    // count.
    engine::Resources::Current().UnloadAll();
    for (int i = 0; i < loaded; ++i) engine::Resources::Get<publisher::QuorvaneAdUnitID>(assets[i]);
    engine::LogCapture log;
    auto made = std::make_unique<AdsManager>();
    AdsManager* ads = made.get();
    scene().CreateObject("AdsManager")->AddComponent(std::move(made));
    RunSeconds(0.1f);
    EXPECT_EQ(log.Contains("[AdsManager] There should only be 1 Ad unit ID object"), loaded != 1) << loaded;
    EXPECT_EQ(ads->IsInterstitialValid(), loaded == 1) << loaded;
    // Removed at once, or the next round's manager would be taken for a second one and destroy
    // itself.
    engine::DestroyImmediate(&ads->gameObject());
  }
}

TEST_F(AdsManagerTest, PaidRevenueGoesToTheAttributionSenderWhenTheBuildHasOne) {
  std::vector<double> sent;
  engine::AttributionLookup::RegisterAdDataSender(AdsManager::ATTRIBUTION_AD_DATA_TYPE,
                                                  [&sent](std::span<const engine::AdInfo> args) {
                                                    ASSERT_EQ(args.size(), 1u);
                                                    sent.push_back(args[0].revenue);
                                                  });
  AdsManager* ads = MakeAdsManager(AdLoadingOrder::Inter_Reward_Banner);
  RunSeconds(0.1f);
  ads->ShowInterstitial();
  // Cleared before the ASSERT, which leaves the test when it fails: the registered sender holds a
  // reference to the local vector and must not outlive it.
  engine::AttributionLookup::Clear();
  ASSERT_EQ(sent.size(), 1u);
  // The revenue is sent as a double but set as a float, so it is compared as a float.
  EXPECT_FLOAT_EQ(static_cast<float>(sent[0]), Settings().interstitialRevenue);
}

}  // namespace
