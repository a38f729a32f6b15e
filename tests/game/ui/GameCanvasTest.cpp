// The lobby of the screen canvas: the stage label and upgrade panel, the money counter and its
// cap, the upgrade buttons' looks and purchases, and the start control (a tap beside the
// buttons or Space).
#include "game/ui/GameCanvas.h"

#include "game/flow/GameManager.h"
#include "game/services/SaveManager.h"
#include "game/support/GameTest.h"
#include "game/support/RecordingPublisher.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/KeyValueStore.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::Vec2;
using game::GameCanvas;
using game::GameManager;
using game::GameState;
using game::LobbyUpgradeButton;
using game::SaveManager;
using game::UpgradeType;

class GameCanvasTest : public game_testing::GameSceneTest {
 protected:
  void SetUp() override {
    StartGame();
    canvas = engine::Engine::Current().GetScene().FindObjectOfType<GameCanvas>();
    ASSERT_NE(canvas, nullptr);
  }
  GameState State() const { return GameManager::Instance->GetState(); }
  SaveManager& Save() { return *SaveManager::Instance; }
  // Back to the lobby of `stage` (so the lobby redraws).
  void Lobby(int stage) {
    GameManager::Instance->LoadStage(stage, false);
    Step();
  }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->GetActiveInHierarchy(); }
  static std::string TextOf(const engine::GameObject* o, std::string_view child) {
    return o->FindChild(child)->GetComponent<engine::Text>()->text;
  }
  void Tap(Vec2 at) {
    Input::PressPointer(at);
    Step();
    Input::ReleasePointer(at);
    Step();
  }
  void PressSpace() {
    Input::PressKey(engine::KeyCode::SPACE);
    Step();
    Input::ReleaseKey(engine::KeyCode::SPACE);
    Step();
  }

  GameCanvas* canvas = nullptr;
};

// Over the street, clear of every button; and the lobby's start button (bottom centre).
constexpr Vec2 kOpenScreen{360, 900};
constexpr Vec2 kStartButton{360, 230};

TEST_F(GameCanvasTest, TheUpgradePanelShowsFromTheSecondStageAndTheLabelNamesTheStage) {
  for (int stage : {1, 2, 3}) {
    Lobby(stage);
    EXPECT_EQ(Shown(canvas->lobbyUpgradeRoot), stage > 1) << stage;
    EXPECT_EQ(canvas->lobbyStageText->text, std::to_string(stage) + " Stage");
    EXPECT_TRUE(Shown(canvas->moneyScreen));
  }
}

TEST_F(GameCanvasTest, TheMoneyCounterStopsAt99999AndCountsToNewValues) {
  Save().AddMoney(150000);
  Lobby(2);
  EXPECT_EQ(canvas->moneyText->text, "99999");
  Save().AddMoney(-60000);
  Step(6);  // a count on its way
  EXPECT_NE(canvas->moneyText->text, "90000");
  // A second change mid-count counts on from the previous target.
  Save().AddMoney(-40000);
  EXPECT_EQ(canvas->lastMoney, 50000);
  Step(30);
  EXPECT_EQ(canvas->moneyText->text, "50000");
}

TEST_F(GameCanvasTest, BuyingTheIncomeUpgradeWithTheLastMoneyOffersTheNextLevelForAVideo) {
  Save().AddMoney(100);
  Lobby(2);
  LobbyUpgradeButton& income = canvas->lobbyMoneyUpgrade;
  LobbyUpgradeButton& speed = canvas->lobbySpeedUpgrade;
  for (LobbyUpgradeButton* b : {&income, &speed}) {
    EXPECT_EQ(b->Button->GetComponent<engine::Image>()->GetSprite(), b->ButtonSprite[1].Get());
    EXPECT_EQ(TextOf(b->Cost.Get(), "Text"), "100");
    EXPECT_EQ(b->LevelText->text, "Level 1");
    EXPECT_TRUE(b->AlertImage->gameObject().GetActiveSelf());
    EXPECT_FALSE(b->RV->GetActiveSelf());
  }

  income.Button->Press();
  EXPECT_EQ(Save().GetMoney(), 0);
  EXPECT_EQ(Save().GetUpgradeLevel(UpgradeType::MONEY), 1);
  // Kept in the store at once.
  EXPECT_EQ(engine::KeyValueStore::Current().GetInt("MONEY", -1), 0);
  EXPECT_EQ(engine::KeyValueStore::Current().GetInt("UPGRADE_MONEY_LEVEL", -1), 1);
  EXPECT_EQ(engine::KeyValueStore::Current().GetInt("UPGRADE_RV", -1), 1);
  // Income: the next level (cost 300) for a video, in the available look, without the marker.
  EXPECT_EQ(income.LevelText->text, "Level 2");
  EXPECT_TRUE(income.RV->GetActiveSelf());
  EXPECT_FALSE(income.Cost->GetActiveSelf());
  EXPECT_FALSE(income.AlertImage->gameObject().GetActiveSelf());
  EXPECT_EQ(income.Button->GetComponent<engine::Image>()->GetSprite(), income.ButtonSprite[1].Get());
  // Speed: too dear now.
  EXPECT_TRUE(speed.Cost->GetActiveSelf());
  EXPECT_FALSE(speed.AlertImage->gameObject().GetActiveSelf());
  EXPECT_EQ(speed.Button->GetComponent<engine::Image>()->GetSprite(), speed.ButtonSprite[0].Get());
  EXPECT_EQ(speed.LevelText->color, speed.TextColor[0]);

  // A press on the too-dear speed button only gives feedback.
  speed.Button->Press();
  EXPECT_EQ(Save().GetUpgradeLevel(UpgradeType::SPEED), 0);
  EXPECT_EQ(Save().GetMoney(), 0);
}

TEST_F(GameCanvasTest, TheVideoOfferGivesALevelOnlyWhenTheVideoIsWatched) {
  game_testing::RecordingPublisher publisher;
  Save().AddMoney(100);
  Lobby(2);
  LobbyUpgradeButton& income = canvas->lobbyMoneyUpgrade;
  income.Button->Press();
  ASSERT_TRUE(Save().IsRVUpgrade(UpgradeType::MONEY));

  income.Button->Press();  // no video can be shown
  EXPECT_EQ(Save().GetUpgradeLevel(UpgradeType::MONEY), 1);
  publisher.videosReward = true;
  income.Button->Press();
  EXPECT_EQ(Save().GetUpgradeLevel(UpgradeType::MONEY), 2);
  EXPECT_EQ(Save().GetMoney(), 0);
  EXPECT_EQ(std::count(publisher.calls.begin(), publisher.calls.end(), "ShowRewardedVideo"), 2);
}

TEST_F(GameCanvasTest, APressRestartsTheButtonsPunchFromFullSize) {
  Lobby(2);
  engine::Transform& t = canvas->lobbySpeedUpgrade.Button->transform();
  canvas->lobbySpeedUpgrade.Button->Press();
  Step(3);
  ASSERT_NE(t.GetLocalScale(), engine::Vec3::One());
  canvas->lobbySpeedUpgrade.Button->Press();
  EXPECT_EQ(t.GetLocalScale(), engine::Vec3::One());
  Step(30);
  EXPECT_TRUE(engine::Approximately(t.GetLocalScale(), engine::Vec3::One(), 1e-4f));
}

TEST_F(GameCanvasTest, TheSettingsSwitchesFlipTheSavedSwitchesAndTheDrawerOpensAndCloses) {
  Lobby(2);
  const bool sounds = Save().GetSounds();
  const bool haptics = Save().GetHaptics();
  canvas->SettingSoundToggle();
  canvas->SettingHapticToggle();
  EXPECT_EQ(Save().GetSounds(), !sounds);
  EXPECT_EQ(Save().GetHaptics(), !haptics);
  // The drawer starts folded into its button, folds out over its clip and back in again.
  const engine::Transform& drawer = canvas->settingAnim->transform();
  EXPECT_FLOAT_EQ(drawer.GetLocalScale().y, 0.0f);
  canvas->SettingOpen();
  EXPECT_EQ(canvas->settingAnim->CurrentClip(), "Setting Open");
  Step(6);
  EXPECT_GT(drawer.GetLocalScale().y, 0.2f) << "on its way out";
  Step(30);
  EXPECT_TRUE(engine::Approximately(drawer.GetLocalScale(), engine::Vec3::One(), 1e-4f));
  canvas->SettingOpen();
  EXPECT_EQ(canvas->settingAnim->CurrentClip(), "Setting Close");
  Step(30);
  EXPECT_FLOAT_EQ(drawer.GetLocalScale().x, 0.0f);
}

TEST_F(GameCanvasTest, ATapOrSpaceStartsTheRunFromTheLobby) {
  struct Case {
    const char* label;
    bool space;
    Vec2 at;
  };
  const Case cases[] = {
      {"space", true, {}},
      {"a tap beside the buttons", false, kOpenScreen},
      {"a tap on the start button", false, kStartButton},
  };
  const int level = GameManager::Instance->GetCurrentStage();
  for (const Case& c : cases) {
    Lobby(level);
    ASSERT_EQ(State(), GameState::LOBBY) << c.label;
    c.space ? PressSpace() : Tap(c.at);
    EXPECT_EQ(State(), GameState::GAME) << c.label;
    // In the run the same control changes nothing.
    c.space ? PressSpace() : Tap(c.at);
    EXPECT_EQ(State(), GameState::GAME) << c.label;
    EXPECT_EQ(GameManager::Instance->GetCurrentStage(), level) << c.label;
  }
}

}  // namespace
