// The finish of a run on stage 1 with only the goods the test gives: the walk's pace, the
// bonus tiles' hand-overs and payments, the final drop, the landing on the tower and what the
// completion saves; and a reload during the walk, which stops it.
#include "game/dev/RunTrace.h"
#include "game/ending/EndingObject.h"
#include "game/flow/CameraManager.h"
#include "game/services/SaveManager.h"
#include "game/support/StealingTest.h"
#include "game/ui/GameCanvas.h"
#include "platform/engine/Engine.h"
#include "platform/motion/PathCreator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::Vec3;
using game::CameraType;
using game::GameState;

class RunFinishTest : public game_testing::StealingTest {
 protected:
  void TearDown() override { game::RunTrace::Close(); }

  // Stage 1 with its street content off, `goods` phones of price 10 carried, run to its end.
  void RunToTheEnd(int goods) {
    StartGame();
    Game().LoadStage(1, false);
    ClearStreetContent();
    Step();
    Game().GameStart();
    for (int i = 0; i < goods; ++i) Steal(game::StuffType::PHONE, 10.0f);
    ASSERT_TRUE(game::RunTrace::Open(Path() + "/finish.jsonl"));
    for (int i = 0; i < 3000 && Game().GetState() == GameState::GAME; ++i) Step();
    ASSERT_EQ(Game().GetState(), GameState::ENDING);
  }
  CameraType Camera() const { return game::CameraManager::Instance->GetCurrentType(); }
  // Seconds until the camera turns to `type` (-1: not within `limit`).
  float SecondsUntil(CameraType type, float limit = 15.0f) {
    float t = 0.0f;
    for (; Camera() != type && t < limit; t += 1.0f / 60.0f) Step();
    return Camera() == type ? t : -1.0f;
  }
  int TraceCount(const std::string& part) {
    game::RunTrace::Close();
    std::ifstream in(Path() + "/finish.jsonl");
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(RunFinishTest, TheRunnerWalksOverTheTilesAtItsPaceDropsTheRestAndLandsOnTheTower) {
  RunToTheEnd(25);
  const game::EndingObject& e = *Game().GetStageEnding();
  Vec3 pathEnd = Game().GetStageObject()->GetComponent<engine::PathCreator>()->GetPath().GetPointAtTime(
      1.0f, engine::EndOfPathInstruction::STOP);
  const float v = Game().GetMoveSpeed();
  const float walk = (engine::Distance(pathEnd, e.GetEndPos()) + engine::Distance(e.GetEndPos(), e.GetBonusEndPos()) +
                      engine::Distance(e.GetBonusEndPos(), e.GetMoneyPos())) /
                     v;
  const float money = static_cast<float>(game::SaveManager::Instance->GetMoney());

  // The walks, 0.1 s, the 1 s jump, then the camera on the tower; the payout 0.3 s later.
  float landed = SecondsUntil(CameraType::END_STACK);
  EXPECT_NEAR(landed, walk + 1.1f, 0.05f);
  EXPECT_EQ(Game().GetEndStuffCount(), 25);
  EXPECT_TRUE(Game().GetStuffList().empty()) << "the drop ends before the walk to the tower";
  EXPECT_NEAR(engine::Distance(Game().GetPlayerUnit()->transform().GetPosition(), e.GetMoneyFirstPos()), 0.0f, 0.01f);

  ASSERT_GT(SecondsUntil(CameraType::END_GAME), 0.0f);
  EXPECT_EQ(game::SaveManager::Instance->GetLastStage(), 1);
  // Five tiles of 10 to 50, each taking 2 of the 25 goods (25 / 10), the 15 left dropped; all paid.
  EXPECT_EQ(TraceCount("\"payout\", \"from\": \"bonus\""), 5);
  EXPECT_EQ(TraceCount("\"payout\", \"from\": \"drop\""), 15);
  EXPECT_FLOAT_EQ(Game().GetStageIncome(), 150.0f + 25 * 10.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(game::SaveManager::Instance->GetMoney()) - money, 150.0f + 25 * 10.0f);
  for (const auto& particle : Game().endingParticle) EXPECT_TRUE(particle->gameObject().GetActiveSelf());
}

TEST_F(RunFinishTest, TilesPayWithTheMoneyUpgradeAndStopTakingWhenTooFewGoodsAreLeft) {
  game_testing::GameSceneTest::StartGame();
  game::SaveManager::Instance->AddUpgradeLevel(game::UpgradeType::MONEY, 4);  // × 1.2
  RunToTheEnd(3);
  ASSERT_GT(SecondsUntil(CameraType::END_GAME), 0.0f);
  // 3 goods: one a tile (3 / 10 -> at least 1) for the first three tiles, then none is left.
  EXPECT_EQ(TraceCount("\"payout\", \"from\": \"bonus\""), 3);
  EXPECT_EQ(TraceCount("\"payout\", \"from\": \"bonus\", \"paid\": 12}"), 1) << "10 × 1.2";
  EXPECT_EQ(TraceCount("\"payout\", \"from\": \"drop\""), 0);
  EXPECT_FLOAT_EQ(Game().GetStageIncome(), (10.0f + 20.0f + 30.0f) * 1.2f + 3 * 12.0f);
}

TEST_F(RunFinishTest, ARunEndingWithNothingCarriedEarnsNothingAtTheEndAndHasNoCelebration) {
  RunToTheEnd(0);
  ASSERT_GT(SecondsUntil(CameraType::END_GAME), 0.0f);
  EXPECT_EQ(TraceCount("\"payout\""), 0) << "a tile pays only while it can take a good";
  EXPECT_FLOAT_EQ(Game().GetStageIncome(), 0.0f);
  for (const auto& particle : Game().endingParticle) EXPECT_FALSE(particle->gameObject().GetActiveSelf());
  EXPECT_EQ(game::SaveManager::Instance->GetLastStage(), 1) << "the stage still counts as cleared";
}

TEST_F(RunFinishTest, ReloadingDuringTheWalkStopsTheFinish) {
  RunToTheEnd(2);
  Step(20);
  Game().LoadStage(1, false);
  EXPECT_LT(SecondsUntil(CameraType::END_GAME, 10.0f), 0.0f) << "the ending screen never follows";
  EXPECT_EQ(game::SaveManager::Instance->GetLastStage(), 0);
  EXPECT_EQ(Game().GetState(), GameState::LOBBY);
}

// No goods, one good and many: each good carried to the end is paid exactly once, at a tile or
// in the final drop, and nothing is left on the runner.
TEST_F(RunFinishTest, EveryGoodCarriedToTheEndIsPaidOnce) {
  struct Case {
    int goods;
    int tiles;  // tiles that take goods (each takes a tenth of the goods, at least one)
    float bonus;
  };
  const Case cases[] = {{0, 0, 0.0f}, {1, 1, 10.0f}, {37, 5, 150.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goods);
    RunToTheEnd(c.goods);
    ASSERT_GT(SecondsUntil(CameraType::END_GAME), 0.0f);
    EXPECT_TRUE(Game().GetStuffList().empty());
    EXPECT_EQ(TraceCount("\"payout\", \"from\": \"bonus\""), c.tiles);
    EXPECT_EQ(TraceCount("\"kind\": \"PHONE\", \"paid\": 10}"), c.goods) << "one payment per good";
    EXPECT_FLOAT_EQ(Game().GetStageIncome(), c.bonus + 10.0f * static_cast<float>(c.goods));
  }
}

// With the income upgrade at level 5 (x 1.25) payments round to the nearest whole number, halves
// to the even one: tiles of 10, 20 and 30 pay 12, 25 and 38; goods of 10 pay 12 each.
TEST_F(RunFinishTest, PaymentsWithTheIncomeUpgradeRoundHalvesToEven) {
  game_testing::GameSceneTest::StartGame();
  game::SaveManager::Instance->AddUpgradeLevel(game::UpgradeType::MONEY, 5);
  RunToTheEnd(3);
  ASSERT_GT(SecondsUntil(CameraType::END_GAME), 0.0f);
  EXPECT_EQ(TraceCount("\"from\": \"bonus\", \"paid\": 12}"), 1);
  EXPECT_EQ(TraceCount("\"from\": \"bonus\", \"paid\": 25}"), 1);
  EXPECT_EQ(TraceCount("\"from\": \"bonus\", \"paid\": 38}"), 1);
  EXPECT_FLOAT_EQ(Game().GetStageIncome(), 12.0f + 25.0f + 38.0f + 3 * 12.0f);
}

// A reload at any moment of the finish or the ending screen leaves nothing of the old run acting
// on the new one: goods stolen in the new run stay on the runner, the old stage is not saved as
// cleared unless its climb had finished, and no ending screen shows over the new lobby or run.
TEST_F(RunFinishTest, AReloadAtAnyMomentOfTheFinishLeavesTheNewRunAlone) {
  struct Case {
    const char* moment;
    float seconds;  // after the run's end; 0: once the final drop has begun
    int cleared;    // the saved stage afterwards
  };
  const Case cases[] = {{"the walk", 0.3f, 0},
                        {"the final drop", 0.0f, 0},
                        {"the climb", 4.6f, 0},
                        {"before the screen", 7.0f, 1},
                        {"the ranking scroll", 9.6f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    game_testing::GameSceneTest::StartGame();
    game::SaveManager::Instance->SetRanking(500);
    RunToTheEnd(30);
    Step(static_cast<int>(c.seconds * 60.0f));
    // The tiles take 15 of the 30 goods; the drop takes the rest one by one.
    while (c.seconds == 0.0f && Game().GetStuffList().size() > 13) Step();
    Game().LoadStage(1, false);
    ClearStreetContent();
    Step();
    Game().GameStart();
    for (int i = 0; i < 4; ++i) Steal(game::StuffType::PHONE, 10.0f);
    Step(180);
    EXPECT_EQ(Game().GetStuffList().size(), 4u) << "the old drop took none of the new goods";
    EXPECT_EQ(game::SaveManager::Instance->GetLastStage(), c.cleared);
    auto* canvas = engine::Engine::Current().GetScene().FindObjectOfType<game::GameCanvas>();
    EXPECT_FALSE(canvas->endingScreen->GetActiveSelf());
    EXPECT_NE(Camera(), CameraType::END_GAME);
  }
}

// The finish belongs to the game manager: once the manager has gone (its scene unloading),
// no step, drop or completion of it runs.
TEST_F(RunFinishTest, NothingOfTheFinishActsOnceTheManagerIsGone) {
  RunToTheEnd(30);
  auto* canvas = engine::Engine::Current().GetScene().FindObjectOfType<game::GameCanvas>();
  for (float seconds : {0.3f, 4.6f}) {
    SCOPED_TRACE(seconds);
    Step(static_cast<int>(seconds * 60.0f));
    engine::Destroy(&Game().gameObject());
    Step(900);
    EXPECT_EQ(game::SaveManager::Instance->GetLastStage(), 0);
    EXPECT_FALSE(canvas->endingScreen->GetActiveSelf());
    if (seconds < 1.0f) {
      StartGame();
      RunToTheEnd(30);
      canvas = engine::Engine::Current().GetScene().FindObjectOfType<game::GameCanvas>();
    }
  }
}

}  // namespace
