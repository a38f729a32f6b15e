// The house-ad network: its key check, loads by fill rate, and shows with nothing ready.
#include "platform/sdk/AdMediation.h"

#include "platform/core/Log.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the ad SDK through its public calls on a stepped engine: set a key, initialise, step
// frames, then look at state and at counters raised by event handlers. Answers to loads arrive
// only while frames are stepped, whereas a show with nothing ready is expected to fail within the
// call itself.
class AdMediationTest : public testing_support::EngineTest {
 protected:
  engine::AdMediation& sdk = engine::AdMediation::Current();
};

TEST_F(AdMediationTest, TheKeyMustBe86UrlSafeBase64Characters) {
  const std::string good(86, 'a');
  struct Case {
    std::string key;
    bool wellFormed;
  };
  // The second key mixes each kind of allowed character: 6 plus 80 makes 86. The "+" and "=" keys
  // also have 86 characters, so only the alphabet can reject them.
  const Case cases[] = {
      {good, true},
      {"Az09-_" + std::string(80, 'Q'), true},
      {std::string(85, 'a'), false},
      {std::string(87, 'a'), false},
      {std::string(85, 'a') + "+", false},
      {std::string(85, 'a') + "=", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::AdMediation::IsWellFormedSdkKey(c.key), c.wellFormed) << c.key;
}

TEST_F(AdMediationTest, ABadKeyIsReportedWithoutItselfAndTheSdkNeverStarts) {
  engine::LogCapture log;
  sdk.SetSdkKey("secret-but-short");
  sdk.InitializeSdk();
  Step(30);
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_TRUE(log.Contains("ads stay off"));
  EXPECT_FALSE(log.Contains("secret-but-short"));
}

TEST_F(AdMediationTest, LoadsAnswerAfterTheirLatencyAndFillByTheFillRate) {
  sdk.Settings().loadLatency = 0.5f;
  sdk.Settings().initLatency = 0.0f;
  sdk.SetSdkKey(std::string(86, 'k'));
  sdk.InitializeSdk();
  Step();
  ASSERT_TRUE(sdk.IsInitialized());
  int loaded = 0;
  int failed = 0;
  // The connection must be kept in a variable, as destroying it removes the handler.
  engine::AdConnection a = sdk.Interstitial.loaded.Add([&](const std::string&, const engine::AdInfo&) { ++loaded; });
  engine::AdConnection b =
      sdk.Interstitial.loadFailed.Add([&](const std::string&, const engine::AdErrorInfo&) { ++failed; });
  sdk.LoadInterstitial("unit");
  // The half-second latency has to fall after 20 frames but within 35, the total once the next
  // steps have run.
  Step(20);
  EXPECT_EQ(loaded + failed, 0);
  Step(15);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(sdk.IsInterstitialReady("unit"));
  EXPECT_FALSE(sdk.IsInterstitialReady("another unit"));

  sdk.Settings().fillRate = 0.0f;
  sdk.LoadRewardedAd("unit");
  int rewardedFailed = 0;
  // Adding the handler after the load call is early enough, because the failure is not delivered
  // until frames are stepped.
  engine::AdConnection c =
      sdk.Rewarded.loadFailed.Add([&](const std::string&, const engine::AdErrorInfo&) { ++rewardedFailed; });
  Step(40);
  EXPECT_EQ(rewardedFailed, 1);

  int displayFailed = 0;
  engine::AdConnection d = sdk.Rewarded.displayFailed.Add(
      [&](const std::string&, const engine::AdErrorInfo&, const engine::AdInfo&) { ++displayFailed; });
  sdk.ShowRewardedAd("unit");
  EXPECT_EQ(displayFailed, 1);
  EXPECT_EQ(sdk.GetShownCreative(), nullptr);
}

}  // namespace
