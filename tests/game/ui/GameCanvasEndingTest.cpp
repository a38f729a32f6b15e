// The ending screen of the screen canvas: the income stars, the made-up ranking around the
// player, the saved star score and rank, and the climb past the overtaken rows.
#include "game/flow/GameManager.h"
#include "game/services/SaveManager.h"
#include "game/support/GameTest.h"
#include "game/ui/GameCanvas.h"
#include "platform/engine/Engine.h"
#include "platform/render/ui/CanvasGroup.h"
#include "platform/render/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using game::GameCanvas;
using game::GameManager;
using game::SaveManager;

class GameCanvasEndingTest : public game_testing::GameSceneTest {
 protected:
  void SetUp() override {
    StartGame();
    canvas = engine::Engine::Current().GetScene().FindObjectOfType<GameCanvas>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_GE(canvas->endingRankingOtherList.size(), 3u);
  }
  // The ending screen of a run that earned `income`, up to the moment it shows.
  void ShowEndingAfter(float income) {
    GameManager::Instance->AddIncome(income - GameManager::Instance->GetStageIncome());
    canvas->ShowEnding();
    Step(119);
    ASSERT_FALSE(canvas->endingScreen->GetActiveSelf());
    Step(1);
    ASSERT_TRUE(canvas->endingScreen->GetActiveSelf());
  }
  SaveManager& Save() { return *SaveManager::Instance; }
  static std::string TextOf(const engine::GameObject* row, std::string_view child) {
    return row->FindChild(child)->GetComponent<engine::Text>()->text;
  }
  const engine::GameObject* Player() const { return canvas->endingRankingPlayer.Get(); }
  int ShownStars() const {
    int n = 0;
    for (const auto& star : canvas->endingStarImage) n += star->gameObject().GetActiveSelf() ? 1 : 0;
    return n;
  }
  bool NextShown() const { return canvas->endingNextButton->gameObject().GetActiveSelf(); }

  GameCanvas* canvas = nullptr;
};

TEST_F(GameCanvasEndingTest, TheMadeUpRowsSitOnePointAndOneRankApartAroundThePlayer) {
  std::vector<GameCanvas::VirtualRankingData> rows;
  canvas->MakeVirtualRanking(0, 9995, rows);
  ASSERT_EQ(rows.size(), canvas->endingRankingOtherList.size());
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(rows[static_cast<size_t>(k)].Score, 0);
    EXPECT_EQ(rows[static_cast<size_t>(k)].Ranking, 9996 + k);
  }
  for (size_t j = 3; j < rows.size(); ++j) {
    EXPECT_EQ(rows[j].Score, static_cast<int>(j) - 2);
    EXPECT_EQ(rows[j].Ranking, 9995 - (static_cast<int>(j) - 2));
  }
  std::vector<GameCanvas::VirtualRankingData> high;
  canvas->MakeVirtualRanking(10, 50, high);
  for (const auto& row : high) EXPECT_FALSE(row.Name.empty());
  EXPECT_EQ(high[0].Score, 9);
  EXPECT_EQ(high[2].Score, 7);
}

// The headline names the stage, and the earnings count up to the same whole dollars as the top
// of the tower's climb (an income of x.5 comes from a jump bonus with an odd upgrade level).
TEST_F(GameCanvasEndingTest, TheHeadlineNamesTheStageAndTheEarningsMatchTheTowersTop) {
  struct Case {
    float income;
    const char* shown;
  };
  const Case cases[] = {{160.0f, "+$160"}, {499.5f, "+$499"}, {498.5f, "+$498"}, {0.0f, "+$0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.income);
    GameManager::Instance->Restart();
    ShowEndingAfter(c.income);
    Step(40);
    EXPECT_EQ(canvas->endingTitleText->text,
              "Stage " + std::to_string(GameManager::Instance->GetCurrentStage()) + " Clear!");
    EXPECT_EQ(canvas->endingIncomeText->text, c.shown);
  }
}

TEST_F(GameCanvasEndingTest, ALowIncomeShowsNoStarAndTheNextButtonAtOnce) {
  const int rank = Save().GetRanking();
  ShowEndingAfter(19);
  EXPECT_EQ(ShownStars(), 0);
  EXPECT_TRUE(NextShown());
  EXPECT_EQ(Save().GetRanking(), rank);
  EXPECT_EQ(Save().GetStarScore(), 0);
  EXPECT_EQ(TextOf(Player(), "Ranking"), "#" + std::to_string(rank));
  EXPECT_EQ(TextOf(Player(), "Score/Value"), "0");
  // The rows below show the ranks just after the player's.
  EXPECT_EQ(TextOf(canvas->endingRankingOtherList[0].Get(), "Ranking"), "#" + std::to_string(rank + 1));
}

TEST_F(GameCanvasEndingTest, AGoodRunClimbsTheRankingAndPushesTheOvertakenRowsDown) {
  const int p = Save().GetRanking();
  ShowEndingAfter(400);
  const int gain = Save().GetStarScore();
  EXPECT_GE(gain, 25);
  EXPECT_LE(gain, 50);
  const int c = Save().GetRanking();
  EXPECT_EQ(c, p - gain);
  EXPECT_FALSE(NextShown());
  EXPECT_EQ(TextOf(Player(), "Ranking"), "#" + std::to_string(p));

  Step(30);  // 0.5 s: all five stars have landed
  EXPECT_EQ(ShownStars(), 5);
  Step(108);  // 2.3 s: settled
  EXPECT_TRUE(NextShown());
  EXPECT_EQ(TextOf(Player(), "Ranking"), "#" + std::to_string(c));
  EXPECT_EQ(TextOf(Player(), "Score/Value"), std::to_string(gain));
  EXPECT_TRUE(engine::Approximately(Player()->transform().GetLocalScale(), engine::Vec3::One(), 1e-4f));
  // The list grew to hold the climb; every row from the new place down was overtaken: each
  // shows one rank more and sits under the push root. Two rows stay above the new place.
  const engine::GameObject* push = canvas->endingOtherPushRoot.Get();
  EXPECT_EQ(static_cast<int>(canvas->endingRankingOtherList.size()), p - c + 5);
  EXPECT_EQ(push->transform().GetChildCount(), static_cast<int>(canvas->endingRankingOtherList.size()) - 2);
  EXPECT_EQ(TextOf(canvas->endingRankingOtherList[0].Get(), "Ranking"), "#" + std::to_string(p + 2));

  // The next ending starts from the rows back under their root, in their places.
  GameManager::Instance->LoadStage(GameManager::Instance->GetCurrentStage(), false);
  ShowEndingAfter(0);
  EXPECT_EQ(push->transform().GetChildCount(), 0);
  EXPECT_TRUE(engine::Approximately(canvas->endingRankingOtherList[0]->transform().GetLocalPosition(),
                                    {0, -GameCanvas::RANKING_SPACE, 0}, 1e-3f));
  EXPECT_TRUE(NextShown());
}

// A first clear, a small gain and a large gain: the final rank, the rows pushed, and the rows
// that stand in full view around the player's new place (the one above it and the two below).
TEST_F(GameCanvasEndingTest, TheRowsAroundThePlayersNewPlaceStayInViewAfterAnyClimb) {
  struct Case {
    float income;
    int rank;  // saved before the ending
  };
  const Case cases[] = {{20.0f, 9995}, {150.0f, 400}, {450.0f, 120}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.income);
    GameManager::Instance->LoadStage(GameManager::Instance->GetCurrentStage(), false);
    Save().SetRanking(k.rank);
    ShowEndingAfter(k.income);
    const int c = Save().GetRanking();
    ASSERT_GT(k.rank - c, 0);
    Step(150);
    ASSERT_TRUE(NextShown());
    EXPECT_EQ(TextOf(Player(), "Ranking"), "#" + std::to_string(c));
    std::vector<std::string> shown;
    for (const auto& row : canvas->endingRankingOtherList) {
      if (row->GetComponent<engine::CanvasGroup>()->alpha > 0.99f) shown.push_back(TextOf(row.Get(), "Ranking"));
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> expected = {"#" + std::to_string(c - 1), "#" + std::to_string(c + 1),
                                         "#" + std::to_string(c + 2)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    // The rows kept for longer climbs stay hidden until an ending takes them.
    const engine::Transform& root = canvas->endingOtherRoot->transform();
    for (int i = 0; i < root.GetChildCount(); ++i) {
      const engine::GameObject& row = root.GetChild(i)->gameObject();
      if (!row.GetActiveSelf() || !row.GetComponent<engine::CanvasGroup>()) continue;
      EXPECT_TRUE(std::any_of(canvas->endingRankingOtherList.begin(), canvas->endingRankingOtherList.end(),
                              [&row](const auto& ref) { return ref.Get() == &row; }))
          << row.GetName();
    }
  }
}

}  // namespace
