// The money payout on a loaded stage's tower (10 money a tier, the first title on tiers 2 and
// 3): how far and how fast the runner climbs, the best marker, the flashing tier, and a run
// whose income needs more tiers than the tower has.
#include "game/ending/EndingObject.h"
#include "game/flow/GameManager.h"
#include "game/services/SaveManager.h"
#include "game/support/GameTest.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::EndingObject;
using game::GameManager;

class MoneyStackTest : public game_testing::GameSceneTest {
 protected:
  // Stage 1 loaded with the best score `best` saved and the run's income set to `income`.
  EndingObject& Prepare(int best, float income) {
    StartGame();
    game::SaveManager::Instance->bestScore = best;
    Game().LoadStage(1, false);
    Step();
    Game().AddIncome(income);
    return *Game().GetStageEnding();
  }
  GameManager& Game() { return *GameManager::Instance; }
  // Plays the payout of 2 s; gives the seconds until it completed (-1: not within 10 s).
  float Play(EndingObject& e) {
    bool done = false;
    e.PlayMoneyStack(2.0f, [&done] { done = true; });
    float t = 0.0f;
    for (; !done && t < 10.0f; t += 1.0f / 60.0f) Step();
    return done ? t : -1.0f;
  }
  static bool Flashing(const EndingObject& e, int tier) {
    const auto* r = e.stackObj[static_cast<size_t>(tier)]->GetComponent<engine::MeshRenderer>();
    return r->HasOwnMaterial();
  }
  static bool Marker(const EndingObject& e, int tier) {
    const engine::Transform* best = e.stackObj[static_cast<size_t>(tier)]->transform().Find("Canvas/Best");
    return best && best->gameObject().GetActiveSelf();
  }
  float RunnerY() { return Game().GetPlayerUnit()->transform().GetPosition().y; }
  static float TierTop(const EndingObject& e, int tier) {
    const auto* r = e.moneyObj[static_cast<size_t>(tier)]->GetComponent<engine::MeshRenderer>();
    return r->GetBounds().Max().y;
  }
};

TEST_F(MoneyStackTest, AnIncomeBelowOneTierCompletesAtOnceAndFlashesTheBottomTier) {
  EndingObject& e = Prepare(0, 9.0f);
  bool done = false;
  e.PlayMoneyStack(2.0f, [&done] { done = true; });
  EXPECT_TRUE(done) << "no step to wait for";
  EXPECT_TRUE(Flashing(e, 0));
  EXPECT_FALSE(Flashing(e, 1));
  EXPECT_FALSE(e.moneyObj[1]->GetActiveSelf());
  e.PlayMoneyStack(2.0f, nullptr);  // no completion given: nothing to call
}

TEST_F(MoneyStackTest, TheRunnerRidesTheGrowingBlocksUpToTheTierOfTheIncome) {
  struct Case {
    float income;
    int reached;
    float seconds;  // the climb's length
  };
  // 20 / 10 >= 2 tiers halves a short climb; from 200 / 10 tiers on, the last nine steps slow down.
  // Just below and at a tier's edge: 19.9 stays on tier 1, 20 reaches tier 2.
  const Case cases[] = {{15.0f, 1, 0.5f},
                        {19.9f, 1, 0.5f},
                        {20.0f, 2, 2.0f * 2 / 3},
                        {64.9f, 6, 2.0f * 6 / 7},
                        {250.0f, 25, 2.0f / 26 * (16 + 6 * 3 + 3 * 4)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.income);
    EndingObject& e = Prepare(0, c.income);
    float took = Play(e);
    // Each step ends on the frame after its block has grown: up to a frame later each.
    EXPECT_GE(took, c.seconds - 0.02f);
    EXPECT_LE(took, c.seconds + static_cast<float>(c.reached + 1) / 60.0f);
    EXPECT_NEAR(RunnerY(), TierTop(e, c.reached), 0.01f) << "on top of the last block";
    EXPECT_TRUE(e.moneyObj[static_cast<size_t>(c.reached)]->GetActiveSelf());
    EXPECT_FALSE(e.moneyObj[static_cast<size_t>(c.reached) + 1]->GetActiveSelf());
    EXPECT_EQ(game::SaveManager::Instance->GetBestScore(), static_cast<int>(c.income));
    EXPECT_EQ(e.stackTotalText->text, "$" + std::to_string(static_cast<int>(c.income))) << "the running total";
  }
}

TEST_F(MoneyStackTest, TheBestMarkerMovesUpOnlyWhenTheOldBestIsPassed) {
  struct Case {
    int best;
    float income;
    int markedTier;  // -1: none shown afterwards
  };
  const Case cases[] = {{50, 55.0f, -1}, {50, 75.0f, 7}, {50, 30.0f, 5}, {40, 25.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.income);
    EndingObject& e = Prepare(c.best, c.income);
    ASSERT_GT(Play(e), 0.0f);
    for (int j = 0; j < static_cast<int>(e.stackObj.size()); ++j) {
      EXPECT_EQ(Marker(e, j), j == c.markedTier) << "tier " << j;
    }
  }
}

TEST_F(MoneyStackTest, EndingOnATitleFlashesBothItsTiersAndNoOther) {
  EndingObject& e = Prepare(0, 35.0f);  // tier 3: the upper tier of the first title
  ASSERT_GT(Play(e), 0.0f);
  EXPECT_TRUE(Flashing(e, 2));
  EXPECT_TRUE(Flashing(e, 3));
  EXPECT_FALSE(Flashing(e, 1));
  EXPECT_FALSE(Flashing(e, 4));
  for (int j = 0; j < static_cast<int>(e.stackObj.size()); ++j) EXPECT_FALSE(Marker(e, j)) << "titles carry none";
}

// The climb of the whole tower is paced like one that ends on its top tier (the last nine steps
// slowing down), and the running total shows the whole income at the top.
TEST_F(MoneyStackTest, AnIncomeAboveTheTowerClimbsItAllAtTheUsualPaceAndStillCompletes) {
  EndingObject& e = Prepare(0, 100000.0f);
  const int tiers = static_cast<int>(e.stackObj.size());
  const float seconds = 2.0f / static_cast<float>(tiers) * static_cast<float>(tiers - 10 + 6 * 3 + 3 * 4);
  const float took = Play(e);
  EXPECT_GE(took, seconds - 0.02f);
  EXPECT_LE(took, seconds + static_cast<float>(tiers) / 60.0f);
  const int top = tiers - 1;
  EXPECT_NEAR(RunnerY(), TierTop(e, top), 0.01f);
  EXPECT_TRUE(Flashing(e, top) || e.FindTitlePair(top));
  EXPECT_EQ(e.stackTotalText->text, "$100000");
  EXPECT_EQ(game::SaveManager::Instance->GetBestScore(), 100000);
}

TEST_F(MoneyStackTest, AStageLoadedDuringTheClimbEndsItWithoutCompleting) {
  EndingObject& e = Prepare(0, 300.0f);
  bool done = false;
  e.PlayMoneyStack(2.0f, [&done] { done = true; });
  Step(30);
  Game().LoadStage(1, false);
  Step(300);
  EXPECT_FALSE(done);
  EXPECT_EQ(game::SaveManager::Instance->GetBestScore(), 300) << "saved when the climb began";
}

}  // namespace
