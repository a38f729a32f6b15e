// The ledger: a theft's stars, police, speed, camera, events and price label; what removals pay
// or cost; the income floor; and the trace lines of thefts, removals, stars and police.
#include "game/dev/RunTrace.h"
#include "game/flow/Callback.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/services/ObjectPool.h"
#include "game/services/SaveManager.h"
#include "game/support/StealingTest.h"
#include "game/ui/PlayCanvas.h"
#include "platform/render/ui/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using game::CallbackType;
using game::CameraType;
using game::PoliceType;
using game::StuffType;

// Gives the runner goods one at a time through Steal and checks what the game manager books for
// each theft and removal: the carried list, stars, police, income, money, camera and labels.
// StartRun comes first in every test and picks a stage for its ratios, so expected prices can be
// worked out by hand. Events are counted only from the moment Hear registers for them, and the
// listener object has to exist by then.
class GameManagerLedgerTest : public game_testing::StealingTest {
 protected:
  // Stage 9 has star ratio 1 (income ratio 1.8); stage 1 has income ratio 1. The runner meets
  // only the goods the test makes.
  void StartRun(int stage) {
    StartGame();
    Game().LoadStage(stage, false);
    // Cleared after the stage is loaded, since loading brings goods of its own, and before the run
    // starts.
    ClearStreetContent();
    Game().GameStart();
  }
  void Hear(CallbackType type) {
    // The enum's number is the index, so a kind used here must be below the size of the array.
    int* count = &heard[static_cast<int>(type)];
    game::Callback::Instance->SetListener(
        type, [count] { ++*count; }, listener);
  }
  CameraType Camera() const { return game::CameraManager::Instance->GetCurrentType(); }
  int ActiveLabels() const {
    int n = 0;
    engine::Transform& canvas = game::PlayCanvas::Instance->transform();
    // Counts every active child of the canvas, so price labels and flying icons add up in the same
    // number.
    for (int i = 0; i < canvas.GetChildCount(); ++i) n += canvas.GetChild(i)->gameObject().GetActiveSelf() ? 1 : 0;
    return n;
  }

  engine::GameObject* listener = nullptr;
  int heard[8] = {};
};

TEST_F(GameManagerLedgerTest, StealingAGoodOfTwentyAtStarRatioOneReachesGradeOne) {
  StartRun(9);
  listener = scene().CreateObject("Listener");
  Hear(CallbackType::ON_CHANGE_STUFF);
  Hear(CallbackType::ON_CHANGE_CRIMESTAR);
  game::Stuff& good = Steal(StuffType::GOLD, 20.0f);
  EXPECT_TRUE(good.IsTrigger());
  ASSERT_EQ(Game().GetStuffList().size(), 1u);
  EXPECT_EQ(Game().GetStuffList()[0].Get(), &good);
  EXPECT_FLOAT_EQ(Game().GetCrimeStar(), 20.0f) << "the base price, not the stage price, raises the stars";
  EXPECT_EQ(Game().GetStarGrade(), 1);
  EXPECT_EQ(Game().PoliceCount(PoliceType::HUMAN), 4u);
  EXPECT_FLOAT_EQ(Game().GetMoveSpeed(), 72.0f);
  EXPECT_EQ(Camera(), CameraType::CRIME0);
  EXPECT_EQ(heard[static_cast<int>(CallbackType::ON_CHANGE_STUFF)], 1);
  EXPECT_EQ(heard[static_cast<int>(CallbackType::ON_CHANGE_CRIMESTAR)], 1);
  ASSERT_EQ(ActiveLabels(), 1);
  // The label shows the stage price: 20 times the income ratio 1.8 is 36.
  EXPECT_EQ(game::PlayCanvas::Instance->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text,
            "+36$");
}

TEST_F(GameManagerLedgerTest, TheChaseCameraPullsBackAboveTenCarriedGoodsAndReturnsAtTen) {
  StartRun(1);
  // A price of zero adds no stars, so only the number carried can move the camera.
  for (int i = 0; i < 10; ++i) Steal(StuffType::POPIT, 0.0f);
  EXPECT_EQ(Camera(), CameraType::CRIME0);
  Steal(StuffType::POPIT, 0.0f);
  EXPECT_EQ(Camera(), CameraType::CRIME3);
  Game().RemoveStuff(true);
  EXPECT_EQ(Camera(), CameraType::CRIME0);
}

TEST_F(GameManagerLedgerTest, AnObstacleTakesTheOldestGoodsUnpaidAndLowersTheStars) {
  StartRun(9);
  std::vector<game::Stuff*> goods;
  for (int i = 0; i < 7; ++i) goods.push_back(&Steal(StuffType::PHONE, 10.0f));
  ASSERT_FLOAT_EQ(Game().GetCrimeStar(), 70.0f);
  int money = game::SaveManager::Instance->GetMoney();
  // 0.33 of 7 is 2.31, cut to 2. With 2 goods it would be 0, which the minimum raises to 1.
  int count = std::max(1, static_cast<int>(0.33f * 7));
  auto removed = Game().RemoveStuff(false, count);
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0].Get(), goods[0]);
  EXPECT_EQ(removed[1].Get(), goods[1]);
  EXPECT_EQ(Game().GetStuffList().front().Get(), goods[2]);
  // Each phone added 10 stars but takes only 7.5 away, so 70 falls to 55.
  EXPECT_FLOAT_EQ(Game().GetCrimeStar(), 70.0f - 2 * 7.5f);
  EXPECT_EQ(game::SaveManager::Instance->GetMoney(), money);
  EXPECT_EQ(Game().GetStageIncome(), 0.0f);

  // Empties the list before the listener registers, so the one event counted belongs to the
  // removal that finds nothing.
  Game().RemoveStuff(false, 5);
  listener = scene().CreateObject("Listener");
  Hear(CallbackType::ON_CHANGE_STUFF);
  EXPECT_TRUE(Game().RemoveStuff(false, 1).empty()) << "nothing carried: nothing removed";
  EXPECT_EQ(heard[static_cast<int>(CallbackType::ON_CHANGE_STUFF)], 1) << "still raised";
}

TEST_F(GameManagerLedgerTest, PaymentsRoundHalvesToEvenAndGoToIncomeMoneyAndFlyingIcons) {
  // A longer stage than the first: the cases outlast its run, and the ending's bonus tiles pay too.
  // Its income ratio is 2, exact in binary, so the base prices below give these stage prices.
  StartRun(11);
  ASSERT_FLOAT_EQ(Game().GetStageIncomeRatio(), 2.0f);
  struct Case {
    float price;
    float ratio;
    int paid;
  };
  // 12.5 goes to 12 and 13.5 to 14, each to the even neighbour. 10 times 1.25 is 12.5, so 12
  // again, and 4 times 0.3 is 1.2, so 1. Rounding halves up would give 13 in the first and third
  // cases.
  const Case cases[] = {{12.5f, 1, 12}, {13.5f, 1, 14}, {10, 1.25f, 12}, {4, 0.3f, 1}};
  float income = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    // Halved because the stage ratio of 2 doubles it back to the price in the table.
    Steal(StuffType::BAG, c.price / 2.0f);
    int money = game::SaveManager::Instance->GetMoney();
    Step(60);  // the theft's label has gone back to the pool
    Game().RemoveStuff(true, 1, c.ratio);
    income += static_cast<float>(c.paid);
    EXPECT_EQ(game::SaveManager::Instance->GetMoney() - money, c.paid);
    EXPECT_FLOAT_EQ(Game().GetStageIncome(), income);
    // One icon for every two paid: 12 gives 6 and 14 gives 7. A payment of 1 would give none, so
    // the minimum of one applies.
    EXPECT_EQ(ActiveLabels(), std::max(1, c.paid / 2));
    // Lets the icons go before the next case counts active children.
    Step(60);
  }
}

TEST_F(GameManagerLedgerTest, IncomeNeverFallsBelowZero) {
  StartRun(1);
  Game().AddIncome(30);
  Game().AddIncome(-50);
  EXPECT_EQ(Game().GetStageIncome(), 0.0f);
  // Counted from 0, since the 20 lost below zero is not carried as a debt.
  Game().AddIncome(400);
  EXPECT_EQ(Game().GetIncomeGrade(), 5);
}

TEST_F(GameManagerLedgerTest, TheTraceRecordsTheftsRemovalsStarsAndThePoliceAfterAGradeChange) {
  StartRun(9);
  std::string file = Path() + "/trace.jsonl";
  // Opened after StartRun, so the lines of loading and starting stay out of the file.
  ASSERT_TRUE(game::RunTrace::Open(file));
  Steal(StuffType::GOLD, 20.0f);
  Game().RemoveStuff(false);
  Steal(StuffType::PHONE, 5.0f);
  Game().RemoveStuff(true);
  game::RunTrace::Close();
  std::ifstream in(file);
  std::stringstream lines;
  std::string line;
  // Other parts of the game trace too (money, sounds); only the ledger's lines count here.
  while (std::getline(in, line)) {
    // Drops the frame and time in front, leaving text that does not depend on when the event
    // happened.
    std::string event = line.substr(line.find("\"event\""));
    for (const char* kind : {"theft", "remove", "star", "police"}) {
      // The closing quote makes the whole name match, so "star" does not also catch a longer name
      // that begins with it.
      if (event.starts_with(std::string("\"event\": \"") + kind + "\"")) lines << event << "\n";
    }
  }
  // The unpaid removal takes three quarters of the 20 stars, leaving 5, and the grade drop sends
  // the police away. The phone then brings the stars to 10 within grade 0, so no police line
  // follows, and the paid removal writes no star line at all.
  EXPECT_EQ(lines.str(),
            "\"event\": \"theft\", \"kind\": \"GOLD\", \"price\": 36}\n"
            "\"event\": \"star\", \"value\": 20, \"grade\": 1}\n"
            "\"event\": \"police\", \"HUMAN\": 4, \"CAR\": 0, \"HELICOPTER\": 0}\n"
            "\"event\": \"remove\", \"kind\": \"GOLD\", \"paid\": 0}\n"
            "\"event\": \"star\", \"value\": 5, \"grade\": 0}\n"
            "\"event\": \"police\", \"HUMAN\": 0, \"CAR\": 0, \"HELICOPTER\": 0}\n"
            "\"event\": \"theft\", \"kind\": \"PHONE\", \"price\": 9}\n"
            "\"event\": \"star\", \"value\": 10, \"grade\": 0}\n"
            "\"event\": \"remove\", \"kind\": \"PHONE\", \"paid\": 9}\n");
}

}  // namespace
