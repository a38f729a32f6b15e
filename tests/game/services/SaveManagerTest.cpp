// Saved progress: keys and defaults, surviving a restart, the upgrade rules and the
// rewarded-video offer.
#include "game/services/SaveManager.h"

#include "game/flow/Callback.h"
#include "game/support/GameTest.h"
#include "game/support/RecordingPublisher.h"
#include "platform/core/Log.h"
#include "platform/services/Haptics.h"
#include "platform/services/KeyValueStore.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using game::SaveManager;
using game::UpgradeType;

// Saved values are loaded when the manager starts in the scene, so tests of loading fill the store
// first and create the manager afterwards. Setters are then checked through the getters, the
// stored keys or a second manager reading the same store. Upgrade tests write the manager's fields
// directly instead, to begin from an exact state without setting off the rules that AddMoney and
// AddUpgradeLevel apply.
class SaveManagerTest : public game_testing::GameTest {
 protected:
  SaveManager* MakeSave() { return scene().CreateObject("Save")->AddComponent<SaveManager>(); }
  engine::KeyValueStore& Store() { return engine::KeyValueStore::Current(); }
};

TEST_F(SaveManagerTest, AFirstStartHasTheDefaultsAndReportsStageZeroClearedOnce) {
  // The report goes out while the manager loads, so the recorder has to be in place before it.
  game_testing::RecordingPublisher publisher;
  SaveManager* save = MakeSave();
  EXPECT_EQ(SaveManager::Instance, save);
  EXPECT_EQ(save->GetMoney(), 0);
  EXPECT_EQ(save->GetLastStage(), 0);
  EXPECT_EQ(save->GetRanking(), 9995);
  EXPECT_TRUE(save->GetHaptics());
  EXPECT_TRUE(save->GetSounds());
  EXPECT_FALSE(save->GetReview());
  EXPECT_EQ(Store().GetInt("FIRST"), 1);
  EXPECT_EQ(publisher.calls, std::vector<std::string>{"ClearStage 0 Stage"});

  // The second manager finds FIRST already stored as 1, so it stays silent.
  MakeSave();
  EXPECT_EQ(publisher.calls.size(), 1u);
}

TEST_F(SaveManagerTest, ProgressSurvivesARestart) {
  SaveManager* save = MakeSave();
  save->AddMoney(250);
  save->SetLastStage(4);
  save->SetSounds(false);
  save->AddUpgradeLevel(UpgradeType::SPEED, 2);
  Step();  // the frame's writes are committed at its end

  // A second engine has a scene of its own, so these values can only have come through the store.
  engine::Engine restarted;
  auto* again = restarted.GetScene().CreateObject("Save")->AddComponent<SaveManager>();
  EXPECT_EQ(again->GetMoney(), 250);
  EXPECT_EQ(again->GetLastStage(), 4);
  EXPECT_FALSE(again->GetSounds());
  EXPECT_EQ(again->GetUpgradeLevel(UpgradeType::SPEED), 2);
  // No call set this directly: AddUpgradeLevel saves the kind along with the level.
  EXPECT_EQ(again->lastUpgradeType, UpgradeType::SPEED);
}

TEST_F(SaveManagerTest, ASwitchReadsOnOnlyWhenExactlyOneIsStored) {
  // Haptics are on by default, so a stored 2 reading as off shows that it neither counts as true
  // nor falls back to the default.
  Store().SetInt("HAPTICS", 2);
  Store().SetInt("SOUNDS", 1);
  Store().SetInt("REVIEW", -1);
  SaveManager* save = MakeSave();
  EXPECT_FALSE(save->GetHaptics());
  EXPECT_TRUE(save->GetSounds());
  EXPECT_FALSE(save->GetReview());
}

// A damaged or edited store: each bad value reads as its default, with one warning, and the
// game goes on without overflowing (the next stage, the next upgrade's price).
TEST_F(SaveManagerTest, SavedNumbersOutOfRangeOrOfTheWrongKindReadAsTheDefault) {
  Store().SetInt("STAGE", std::numeric_limits<int>::max());
  Store().SetInt("UPGRADE_MONEY_LEVEL", std::numeric_limits<int>::max());
  Store().SetInt("UPGRADE_SPEED_LEVEL", -3);
  Store().SetString("MONEY", "250");
  // Loading replaces a ranking below 1 with the default 9995, whereas SetRanking raises it to 1.
  Store().SetInt("RANKING", 0);
  Store().SetInt("LAST_UPGRADE_TYPE", 9);
  engine::LogCapture log;
  SaveManager* save = MakeSave();
  EXPECT_EQ(save->GetLastStage(), 0);
  EXPECT_EQ(save->GetUpgradeLevel(UpgradeType::MONEY), 0);
  EXPECT_EQ(save->GetUpgradeLevel(UpgradeType::SPEED), 0);
  EXPECT_EQ(save->GetMoney(), 0);
  EXPECT_EQ(save->GetRanking(), 9995);
  EXPECT_EQ(save->lastUpgradeType, UpgradeType::MONEY);
  // Six bad keys were stored, so there is one warning for each of them.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 6u);
  EXPECT_TRUE(log.Contains("the saved MONEY is not a number; it reads as 0"));

  // The highest level keeps a price that is still a positive number.
  save->AddUpgradeLevel(UpgradeType::MONEY, std::numeric_limits<int>::max());
  EXPECT_EQ(save->GetUpgradeLevel(UpgradeType::MONEY), SaveManager::kMaxUpgradeLevel);
  // The price is 100 + 200 x level and would pass the int limit after about 10.7 million levels,
  // so the level must be capped well before its own type runs out.
  EXPECT_GT(save->GetUpgradeCost(UpgradeType::MONEY), 0);
  save->SetLastStage(std::numeric_limits<int>::max());
  EXPECT_EQ(save->GetLastStage(), SaveManager::kMaxStage);
}

TEST_F(SaveManagerTest, UpgradeRulesFollowTheirFormulas) {
  struct Case {
    UpgradeType type;
    int level;
    int cost;
    float value;
  };
  // This value is neither kind. It reads as level 0, costs nothing and multiplies by 1, whatever
  // the two stored levels are.
  const auto other = static_cast<UpgradeType>(7);
  // The cost is 100 + 200 x level for both kinds, so level 10 costs 2100. The value grows by 0.05
  // per money level and 0.01 per speed level: level 10 gives 1.5 and 1.1.
  const Case cases[] = {
      {UpgradeType::MONEY, 0, 100, 1.0f},
      {UpgradeType::MONEY, 1, 300, 1.05f},
      {UpgradeType::MONEY, 10, 2100, 1.5f},
      {UpgradeType::SPEED, 0, 100, 1.0f},
      {UpgradeType::SPEED, 10, 2100, 1.1f},
      {UpgradeType::SPEED, 25, 5100, 1.25f},
      {other, 3, 0, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " level " + std::to_string(c.level));
    SaveManager* save = MakeSave();
    save->upgradeMoneyLevel = c.type == UpgradeType::MONEY ? c.level : 0;
    save->upgradeSpeedLevel = c.type == UpgradeType::SPEED ? c.level : 0;
    EXPECT_EQ(save->GetUpgradeLevel(c.type), c.type == other ? 0 : c.level);
    EXPECT_EQ(save->GetUpgradeCost(c.type), c.cost);
    EXPECT_FLOAT_EQ(save->GetUpgradeValue(c.type), c.value);
  }
}

// The offer moves as the lobby buys: a paid level pays first, then raises the level.
TEST_F(SaveManagerTest, TheVideoOfferFollowsItsTable) {
  enum class Act { PAID, VIDEO, EARN };
  struct Case {
    const char* name;
    int money;
    bool offer;
    UpgradeType offerType;
    Act act;
    UpgradeType actType;
    int earn;
    bool offerAfter;
    UpgradeType typeAfter;
  };
  using enum UpgradeType;
  // In the first row 250 - 100 leaves 150, less than the 300 for level 1, so a video is offered;
  // in the second 500 - 100 leaves 400, which is enough. The last two rows test the boundary: 150
  // + 150 reaches 300 and withdraws the offer, while 299 keeps it.
  const Case cases[] = {
      {"paid level leaves too little for the next", 250, false, MONEY, Act::PAID, MONEY, 0, true, MONEY},
      {"paid level leaves enough for the next", 500, false, MONEY, Act::PAID, SPEED, 0, false, SPEED},
      {"paid level of the offered kind keeps the offer", 400, true, MONEY, Act::PAID, MONEY, 0, true, MONEY},
      {"paid level of the other kind keeps the offer", 150, true, MONEY, Act::PAID, SPEED, 0, true, MONEY},
      {"video level withdraws the offer", 0, true, MONEY, Act::VIDEO, SPEED, 0, false, SPEED},
      {"video level never offers, even when short", 0, false, MONEY, Act::VIDEO, MONEY, 0, false, MONEY},
      {"earning up to the price withdraws the offer", 150, true, MONEY, Act::EARN, MONEY, 150, false, MONEY},
      {"earning short of the price keeps the offer", 150, true, MONEY, Act::EARN, MONEY, 149, true, MONEY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveManager* save = MakeSave();
    // The fields are set directly because AddMoney can itself withdraw an offer and would disturb
    // the starting state.
    save->money = c.money;
    save->upgradeMoneyLevel = c.offer ? 1 : 0;  // next money price 300 while the offer stands
    save->upgradeSpeedLevel = 0;
    save->upgradeRV = c.offer;
    save->lastUpgradeType = c.offerType;
    switch (c.act) {
      case Act::PAID:
        // The cost must be read before the level rises, or a first level would take 300 instead of
        // 100. Paying first also matters to the offer: with 350, the 250 left is short of the next
        // 300, but 350 unpaid would not be.
        save->AddMoney(-save->GetUpgradeCost(c.actType));
        save->AddUpgradeLevel(c.actType, 1, false);
        break;
      case Act::VIDEO: save->AddUpgradeLevel(c.actType, 1, true); break;
      case Act::EARN: save->AddMoney(c.earn); break;
    }
    EXPECT_EQ(save->upgradeRV, c.offerAfter);
    EXPECT_EQ(save->lastUpgradeType, c.typeAfter);
    EXPECT_EQ(save->IsRVUpgrade(c.typeAfter), c.offerAfter);
    // An offer covers one kind at a time, so the other kind must read false even while the offer
    // stands.
    EXPECT_FALSE(save->IsRVUpgrade(c.typeAfter == MONEY ? SPEED : MONEY));
  }
}

TEST_F(SaveManagerTest, KeepsOnlyHigherStagesAndScoresAndRankingsOfAtLeastOne) {
  SaveManager* save = MakeSave();
  save->SetLastStage(5);
  // A lower stage or score is ignored, so replaying an early stage cannot take progress back.
  save->SetLastStage(3);
  save->SetBestScore(800);
  save->SetBestScore(200);
  save->SetRanking(-20);
  save->AddStarScore(3);
  // Star scores add up instead of keeping the highest: 3 + 2 is stored as 5.
  save->AddStarScore(2);
  EXPECT_EQ(Store().GetInt("STAGE"), 5);
  EXPECT_EQ(Store().GetInt("BEST_SCORE"), 800);
  EXPECT_EQ(Store().GetInt("RANKING"), 1);
  EXPECT_EQ(Store().GetInt("STAR_SCORE"), 5);
}

TEST_F(SaveManagerTest, MoneyStopsAtTheStoresLimitsInsteadOfWrappingRound) {
  constexpr int kMost = std::numeric_limits<int>::max();
  Store().SetInt("FIRST", 1);
  Store().SetInt("MONEY", kMost - 10);
  SaveManager* save = MakeSave();
  // The sum would pass the limit by 90. Signed overflow is undefined in C++, so the amount has to
  // be limited before it is stored, and the excess is dropped.
  save->AddMoney(100);
  EXPECT_EQ(save->GetMoney(), kMost);
  EXPECT_EQ(Store().GetInt("MONEY"), kMost);
  save->AddMoney(-100);
  EXPECT_EQ(save->GetMoney(), kMost - 100) << "paying still works from the limit";
}

TEST_F(SaveManagerTest, MoneyAndUpgradesAreAnnouncedOnTheBus) {
  auto* bus = scene().CreateObject("Bus")->AddComponent<game::Callback>();
  SaveManager* save = MakeSave();
  // The listeners are set after the load, so the list holds only what the two calls below
  // announce.
  std::vector<std::string> heard;
  engine::GameObject* owner = scene().CreateObject("Screen");
  bus->SetListener(
      game::CallbackType::ON_CHANGE_MONEY, [&] { heard.push_back("money " + std::to_string(save->GetMoney())); },
      owner);
  bus->SetListener(
      game::CallbackType::ON_CHANGE_UPGRADE_LEVEL, [&] { heard.push_back("upgrade"); }, owner);
  save->AddMoney(120);
  save->AddUpgradeLevel(UpgradeType::MONEY, 1);
  // The listener reads the balance itself, so hearing 120 shows that the money changes before it
  // is announced. Raising a level takes no money, hence no second money entry.
  EXPECT_EQ(heard, (std::vector<std::string>{"money 120", "upgrade"}));
}

TEST_F(SaveManagerTest, SwitchMarkersShowTheirSwitchAndHapticsPlayOnlyWhileOn) {
  engine::GameObject* soundMarker = scene().CreateObject("Sound On");
  engine::GameObject* hapticMarker = scene().CreateObject("Haptic On");
  Store().SetInt("SOUNDS", 0);
  // The markers are designer fields; set them before the load runs, as the scene would.
  auto holder = std::make_unique<engine::GameObject>("Save");
  // The object is not in the scene yet, so the load waits for Adopt. MakeSave would load at once,
  // before the markers could be assigned.
  auto* save = holder->AddComponent<SaveManager>();
  save->soundEnable = soundMarker->AddComponent<engine::Image>();
  save->hapticEnable = hapticMarker->AddComponent<engine::Image>();
  // Ownership passes to the scene, but the object itself does not move, so the save pointer stays
  // valid.
  scene().Adopt(std::move(holder), nullptr);
  EXPECT_FALSE(soundMarker->GetActiveSelf());
  EXPECT_TRUE(hapticMarker->GetActiveSelf());

  save->Haptic(engine::HapticType::MEDIUM_IMPACT);
  save->SetHaptics(false);
  // The request comes after the switch went off, so it must leave the count for this kind at 0.
  save->Haptic(engine::HapticType::WARNING);
  EXPECT_FALSE(hapticMarker->GetActiveSelf());
  EXPECT_EQ(engine::Haptics::Count(engine::HapticType::MEDIUM_IMPACT), 1);
  EXPECT_EQ(engine::Haptics::Count(engine::HapticType::WARNING), 0);
  // The fallback of 1 differs from the expected 0, so a key that was never written would fail
  // here.
  EXPECT_EQ(Store().GetInt("HAPTICS", 1), 0);
}

}  // namespace
