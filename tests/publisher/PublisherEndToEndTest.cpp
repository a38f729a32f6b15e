// One headless run through the publisher's services, as the game executable runs them: the
// splash hands over to the lobby, a rewarded upgrade watched to its reward raises the level by
// one, a death brings its interstitial, and a stage load from stage 3 on brings one once the
// interval has passed since the last ad break (and not before).
#include "game/dev/InputScriptPlayer.h"
#include "game/dev/RunTrace.h"
#include "game/flow/GameManager.h"
#include "game/services/SaveManager.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "publisher/PublisherServices.h"
#include "publisher/TimeInterstitialShower.h"
#include "publisher/support/PublisherTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using game::GameManager;
using game::GameState;

class PublisherEndToEndTest : public publisher_testing::PublisherTest {
 protected:
  PublisherEndToEndTest() {
    game::PublisherLink::Set(&services);
    Sdk().SetAutoClose(true);
    game::RunTrace::Open(tracePath);
  }
  ~PublisherEndToEndTest() override { GameManager::SetFirstStage(std::nullopt); }

  void Press(const char* button) { ASSERT_TRUE(game::InputScriptPlayer::PressButton(button)) << button; }
  void Key(engine::KeyCode key) {
    engine::Input::PressKey(key);
    Step();
    engine::Input::ReleaseKey(key);
  }
  // The trace's splash, load and ad-break lines, shortened to "what:detail", in order.
  std::vector<std::string> Milestones() {
    game::RunTrace::Close();
    std::vector<std::string> out;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      const std::string event = j["event"];
      if (event == "splash") out.push_back("splash:" + j["what"].get<std::string>());
      if (event == "load") out.push_back("load:" + std::to_string(j["stage"].get<int>()));
      if (event == "ad" && j["kind"] != "banner" && j["what"] != "loaded" && j["what"] != "revenue") {
        out.push_back(j["kind"].get<std::string>() + ":" + j["what"].get<std::string>());
      }
    }
    return out;
  }

  publisher::PublisherServices services;
  std::string tracePath = Path() + "/trace.jsonl";
};

TEST_F(PublisherEndToEndTest, SplashLobbyRewardedUpgradeDeathInterstitialAndIntervalInterstitial) {
  GameManager::SetFirstStage(3);
  ASSERT_TRUE(engine.GetSceneManager().LoadScene(0));
  RunSeconds(2.0f);
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_EQ(GameManager::Instance->GetState(), GameState::LOBBY);
  EXPECT_EQ(scene().FindRoot("Splash"), nullptr);
  publisher::TimeInterstitialShower::instance->SetInterval(20.0f);

  // A paid level leaves too little money for the next: the next is offered for a video.
  game::SaveManager& save = *game::SaveManager::Instance;
  save.AddMoney(100);
  Press("income");
  ASSERT_TRUE(save.IsRVUpgrade(game::UpgradeType::MONEY));
  RunSeconds(6.0f);  // rewarded videos come up 6 s after the SDK
  ASSERT_TRUE(publisher::AdsManager::instance->IsRewardedReady());
  Press("income");
  RunSeconds(10.0f);
  EXPECT_EQ(save.GetUpgradeLevel(game::UpgradeType::MONEY), 1);  // not yet watched to the end
  RunSeconds(6.0f);
  EXPECT_EQ(save.GetUpgradeLevel(game::UpgradeType::MONEY), 2);

  // A death: the retry shows an interstitial without asking the interval.
  Press("start");
  GameManager::Instance->GameDeath();
  Step();
  Press("retry");
  RunSeconds(6.0f);  // it closes at its end

  // Stage loads from stage 3 on ask the interval: too soon, then after it has passed.
  RunSeconds(1.0f);
  Key(engine::KeyCode::D);
  EXPECT_EQ(GameManager::Instance->GetCurrentStage(), 4);
  RunSeconds(20.0f);
  Key(engine::KeyCode::D);
  EXPECT_EQ(GameManager::Instance->GetCurrentStage(), 5);

  const std::vector<std::string> expected = {
      "splash:load started",
      "load:3",
      "splash:activated",
      "splash:removed",  // start-up
      "rewarded:shown",
      "rewarded:reward",
      "rewarded:hidden",  // the upgrade
      "interstitial:shown",
      "load:3",
      "interstitial:hidden",  // the death
      "load:4",               // too soon
      "interstitial:shown",
      "load:5",  // after 20 s
  };
  EXPECT_EQ(Milestones(), expected);
}

}  // namespace
