// The offline guard: the frozen time scale, its screen, the retry and the test mode.
#include "publisher/AirplaneManager.h"

#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/Network.h"
#include "platform/time/Time.h"
#include "publisher/support/PublisherTest.h"

#include <gtest/gtest.h>

namespace {

using publisher::AirplaneManager;

class AirplaneManagerTest : public publisher_testing::PublisherTest {
 protected:
  // The guard is taken from the static Instance once the prefab has been made, and the Step gives
  // it one frame before the test body runs.
  AirplaneManagerTest() {
    engine::Resources::Get<engine::Prefab>("Prefabs/Publisher/Offline Guard")->Instantiate();
    guard = AirplaneManager::Instance;
    Step();
  }
  // The time scale is shared by the whole process, so a test that ends frozen would otherwise stop
  // the clock for the next one.
  ~AirplaneManagerTest() override { engine::Time::SetTimeScale(1.0f); }

  AirplaneManager* guard = nullptr;
};

TEST_F(AirplaneManagerTest, TwoChecksWhileOfflineSaveTheTimeScaleOnceAndTheRetryGivesItBack) {
  ASSERT_NE(guard, nullptr);
  EXPECT_FALSE(guard->canvas->IsEnabled());
  engine::Time::SetTimeScale(0.5f);
  engine::Network::SetReachable(false);
  EXPECT_TRUE(guard->CheckNetworkReachability());
  // The scale is already 0 by now. Saving it a second time would overwrite the 0.5, and the retry
  // would give back a frozen game.
  EXPECT_TRUE(guard->CheckNetworkReachability());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(guard->canvas->IsEnabled());
  guard->retryButton->Press();  // still offline
  EXPECT_TRUE(guard->IsShown());
  engine::Network::SetReachable(true);
  guard->retryButton->Press();
  EXPECT_FALSE(guard->IsShown());
  EXPECT_FALSE(guard->canvas->IsEnabled());
  EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
}

TEST_F(AirplaneManagerTest, ACheckWhileOnlineWithTheScreenHiddenChangesNothing) {
  // Neither 0 nor 1, so both a freeze and a reset to normal speed would be noticed.
  engine::Time::SetTimeScale(0.75f);
  EXPECT_FALSE(guard->CheckNetworkReachability());
  EXPECT_EQ(engine::Time::TimeScale(), 0.75f);
  EXPECT_FALSE(guard->canvas->IsEnabled());
}

TEST_F(AirplaneManagerTest, InTestModeTheGuardNeverActs) {
  guard->testMode = true;
  engine::Network::SetReachable(false);
  // Reports false although the network is down, and leaves the scale alone.
  EXPECT_FALSE(guard->CheckNetworkReachability());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(AirplaneManagerTest, TheGuardOutlivesSceneLoads) {
  engine.GetSceneManager().LoadScene("Scenes/Splash");
  EXPECT_EQ(AirplaneManager::Instance, guard);
}

}  // namespace
