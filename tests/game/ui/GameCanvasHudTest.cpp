// The run HUD of the screen canvas: the crime-star row redrawn on a change of grade, the
// carried-value badge, the groups shown per state of play, and the death banner.
#include "game/flow/GameManager.h"
#include "game/support/StealingTest.h"
#include "game/ui/GameCanvas.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace {

using game::GameCanvas;
using game::GameState;
using game::StuffType;

class GameCanvasHudTest : public game_testing::StealingTest {
 protected:
  void SetUp() override {
    StartGame();
    canvas = engine::Engine::Current().GetScene().FindObjectOfType<GameCanvas>();
    ASSERT_NE(canvas, nullptr);
    ClearStreetContent();
    Game().GameStart();
    Step();
  }
  // Crime stars set to `value` (the grade follows).
  void SetCrimeStar(float value) { Game().AddStar(value - Game().GetCrimeStar()); }
  engine::Image& Star(int i) { return *canvas->gameStarImage[static_cast<size_t>(i)]; }
  bool StarShown(int i) { return Star(i).gameObject().GetActiveSelf(); }
  int ShownStars() {
    int n = 0;
    for (int i = 0; i < 5; ++i) n += StarShown(i) ? 1 : 0;
    return n;
  }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->GetActiveSelf(); }

  GameCanvas* canvas = nullptr;
};

TEST_F(GameCanvasHudTest, AGradeChangeRedrawsTheRowWithStarsPoppingInATenthOfASecondApart) {
  SetCrimeStar(100);  // grade 2
  Step(30);
  ASSERT_EQ(ShownStars(), 2);

  SetCrimeStar(200);  // grade 3: the row is cleared at once
  EXPECT_EQ(ShownStars(), 0);
  Step(1);
  EXPECT_TRUE(StarShown(2));  // the middle star comes first
  EXPECT_EQ(ShownStars(), 1);
  Step(6);  // 0.1 s later the second
  EXPECT_EQ(ShownStars(), 2);
  EXPECT_TRUE(StarShown(1));
  Step(30);
  EXPECT_EQ(ShownStars(), 3);
  struct Place {
    int index;
    engine::Vec3 at;
  };
  for (const Place& p : {Place{2, {14, 26, 0}}, Place{1, {112, 24, 0}}, Place{3, {-88, 28, 0}}}) {
    EXPECT_TRUE(engine::Approximately(Star(p.index).transform().GetLocalPosition(), p.at, 1e-3f)) << p.index;
    EXPECT_TRUE(engine::Approximately(Star(p.index).transform().GetLocalScale(), engine::Vec3::One(), 1e-3f));
  }

  // A change within the grade leaves the row alone; falling back a grade redraws it.
  SetCrimeStar(250);
  EXPECT_EQ(ShownStars(), 3);
  SetCrimeStar(150);
  EXPECT_EQ(ShownStars(), 0);
  Step(30);
  EXPECT_EQ(ShownStars(), 2);
  SetCrimeStar(0);
  Step(30);
  EXPECT_EQ(ShownStars(), 0);
}

TEST_F(GameCanvasHudTest, TheValueBadgeSumsTheRoundedStagePricesAndCounts) {
  ASSERT_EQ(Game().GetStageIncomeRatio(), 1.0f);
  EXPECT_EQ(canvas->gameValueText->text, "$ 0");
  Steal(StuffType::PHONE, 12.5f);
  Steal(StuffType::NOTEBOOK, 7.4f);
  EXPECT_EQ(canvas->lastValue, 19.0f);  // 12 + 7
  Step(30);
  EXPECT_EQ(canvas->gameValueText->text, "$ 19");
}

TEST_F(GameCanvasHudTest, EachStateShowsItsGroups) {
  EXPECT_TRUE(Shown(canvas->gameScreen));
  EXPECT_TRUE(Shown(canvas->gameValueObject));
  EXPECT_TRUE(Shown(canvas->moneyScreen));
  EXPECT_FALSE(Shown(canvas->lobbyScreen));

  // A death keeps the money counter, hides the HUD, and the banner grows from nothing with
  // an overshoot.
  Game().GameDeath();
  EXPECT_FALSE(Shown(canvas->gameScreen));
  EXPECT_FALSE(Shown(canvas->gameValueObject));
  EXPECT_TRUE(Shown(canvas->moneyScreen));
  EXPECT_TRUE(Shown(canvas->wastedScreen));
  engine::Transform& banner = canvas->wastedImage->transform();
  EXPECT_EQ(banner.GetLocalScale(), engine::Vec3::Zero());
  float largest = 0.0f;
  for (int i = 0; i < 40; ++i) {
    Step();
    largest = std::max(largest, banner.GetLocalScale().x);
  }
  EXPECT_GT(largest, 1.0f);
  EXPECT_TRUE(engine::Approximately(banner.GetLocalScale(), engine::Vec3::One(), 1e-4f));

  // The retry button reloads the stage: back to the lobby with everything else hidden.
  canvas->retryButton->Press();
  Step();
  ASSERT_EQ(Game().GetState(), GameState::LOBBY);
  for (const auto* group :
       {&canvas->gameScreen, &canvas->wastedScreen, &canvas->gameValueObject, &canvas->endingScreen}) {
    EXPECT_FALSE(Shown(*group));
  }
  EXPECT_TRUE(Shown(canvas->lobbyScreen));
  EXPECT_TRUE(Shown(canvas->moneyScreen));
}

}  // namespace
