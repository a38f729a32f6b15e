// Floating labels: how many money icons an amount brings and where they start, the price text,
// and when icons and labels are back in the pool.
#include "game/ui/PlayCanvas.h"

#include "game/flow/CameraManager.h"
#include "game/services/ObjectPool.h"
#include "game/support/StealingTest.h"
#include "platform/render/Screen.h"
#include "platform/render/ui/Text.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using game::PlayCanvas;

// Drives the canvas directly with amounts and world points, then counts and measures its active
// children. Time is moved either by many default steps, when only the end matters, or by one long
// step of a given length, to look just before and just after an icon or label should vanish. Icons
// in flight share one limit and labels avoid each other, so cases that are meant to be independent
// first let the earlier ones run out.
class PlayCanvasTest : public game_testing::StealingTest {
 protected:
  // Only active children count. The pointers are a snapshot: an icon kept from here can still be
  // read after it has moved, but a new call is needed to learn what is still showing.
  std::vector<engine::GameObject*> Live() const {
    std::vector<engine::GameObject*> out;
    engine::Transform& canvas = PlayCanvas::Instance->transform();
    for (int i = 0; i < canvas.GetChildCount(); ++i) {
      engine::GameObject& o = canvas.GetChild(i)->gameObject();
      if (o.GetActiveSelf()) out.push_back(&o);
    }
    return out;
  }
  engine::Vec3 Screen(engine::Vec3 world) const {
    return game::CameraManager::Instance->GetMainCamera()->WorldToScreenPoint(world);
  }
};

TEST_F(PlayCanvasTest, MoneyBringsOneIconPerTwoUnitsAtLeastOneAndAtMostForty) {
  StartGame();
  // Half the amount in whole numbers, held between 1 and 40: 11 gives 5, 1 gives 0 and is raised
  // to 1, -7 is raised to 1 as well, and 200000 is cut to 40.
  const std::pair<int, size_t> cases[] = {{10, 5}, {11, 5}, {1, 1}, {0, 1}, {-7, 1}, {64, 32}, {80, 40}, {200000, 40}};
  for (auto [value, icons] : cases) {
    SCOPED_TRACE(value);
    PlayCanvas::Instance->CreateMoney(value);
    EXPECT_EQ(Live().size(), icons);
    // Each case must end with nothing in flight, or its leftovers would use up part of the next
    // case's forty.
    Step(60);
    EXPECT_TRUE(Live().empty());
  }
}

TEST_F(PlayCanvasTest, PaymentsCloseTogetherShareFortyIconsInFlightAndLandedIconsFreeTheirPlaces) {
  StartGame();
  PlayCanvas::Instance->CreateMoney(60);
  PlayCanvas::Instance->CreateMoney(60);
  // Alone each payment would bring 30 icons. With no step in between, the first takes 30, the
  // second the 10 places left, and the third finds none.
  PlayCanvas::Instance->CreateMoney(60);
  EXPECT_EQ(Live().size(), 40u);
  Step(60);
  EXPECT_TRUE(Live().empty());
  PlayCanvas::Instance->CreateMoney(80);
  EXPECT_EQ(Live().size(), 40u);
  // Zero idle with 40 showing means the pool's whole stock is in use and came back from the first
  // round.
  EXPECT_EQ(game::ObjectPool::Instance->IdleCount(PlayCanvas::MONEY_PATH), 0u);
}

TEST_F(PlayCanvasTest, IconsStartAroundTheRunnerLandLeftOfTheCounterAndAreBackInThePoolAfterPointEightSeconds) {
  StartGame();
  // The screen box around the projected corners of the 10-by-10 square 2 units above the runner.
  engine::Vec3 runner = Player().transform().GetPosition();
  // Starts inside out, so the first corner replaces both bounds.
  engine::Vec3 low{1e9f, 1e9f, 0};
  engine::Vec3 high{-1e9f, -1e9f, 0};
  for (float x : {-5.0f, 5.0f}) {
    for (float y : {-3.0f, 7.0f}) {
      engine::Vec3 corner = Screen(runner + engine::Vec3{x, y, 0});
      low = engine::Min(low, corner);
      high = engine::Max(high, corner);
    }
  }
  PlayCanvas::Instance->CreateMoney(40);
  std::vector<engine::GameObject*> icons = Live();
  ASSERT_EQ(icons.size(), 20u);
  for (engine::GameObject* icon : icons) {
    engine::Vec3 p = icon->transform().GetPosition();
    EXPECT_GE(p.x, low.x - 1e-3f);
    EXPECT_LE(p.x, high.x + 1e-3f);
    EXPECT_GE(p.y, low.y - 1e-3f);
    EXPECT_LE(p.y, high.y + 1e-3f);
    EXPECT_EQ(icon->transform().GetLocalScale(), engine::Vec3::Zero());
  }
  // After the 0.6 s jump every icon sits full size 80 pixels left of the money counter.
  Step(1, 0.6f);
  engine::Vec3 landing = PlayCanvas::Instance->moneyTransform->GetPosition() + engine::Vec3{-80, 0, 0};
  for (engine::GameObject* icon : icons) {
    EXPECT_TRUE(engine::Approximately(icon->transform().GetPosition(), landing, 1e-2f));
    EXPECT_EQ(icon->transform().GetLocalScale(), engine::Vec3::One());
  }
  // At 0.75 s the icons have landed but still show; the next step brings the time to 0.81 s, just
  // past their 0.8 s.
  Step(1, 0.15f);
  EXPECT_EQ(Live().size(), 20u);
  Step(1, 0.06f);
  EXPECT_TRUE(Live().empty());
  EXPECT_EQ(game::ObjectPool::Instance->IdleCount(PlayCanvas::MONEY_PATH), 40u);
}

TEST_F(PlayCanvasTest, APriceLabelShowsTheWholeValueRisesAHundredPixelsAndIsBackAfterHalfASecond) {
  StartGame();
  const std::pair<float, const char*> cases[] = {{0.0f, "+0$"}, {12.4f, "+12$"}, {36.0f, "+36$"}};
  engine::Vec3 world{3, 4, 0};  // beside the runner, well inside the lobby view
  // Projected once for all cases, which holds only while the camera stands still; the run is not
  // started here.
  engine::Vec3 screen = Screen(world);
  for (auto [value, text] : cases) {
    SCOPED_TRACE(text);
    PlayCanvas::Instance->CreateStuffPrice(world, value);
    ASSERT_EQ(Live().size(), 1u);
    engine::GameObject* label = Live()[0];
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, text);
    EXPECT_NEAR(label->transform().GetPosition().x, screen.x, 1e-2f);
    Step(1, 0.3f);
    EXPECT_NEAR(label->transform().GetPosition().y, screen.y + 100.0f, 1e-2f);
    // Checks at 0.45 s and then 0.51 s, on either side of the half second.
    Step(1, 0.15f);
    EXPECT_EQ(Live().size(), 1u);
    Step(1, 0.06f);
    EXPECT_TRUE(Live().empty());
  }
}

TEST_F(PlayCanvasTest, PriceLabelsStayInsideTheScreenUnderTheHudAndDoNotPile) {
  StartGame();
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  const float top = height - PlayCanvas::HUD_BAND - 100.0f;  // the highest start, rise included
  struct Case {
    engine::Vec3 wanted;
    engine::Vec3 expected;
  };
  const Case cases[] = {
      {{-40, 500, 0}, {PlayCanvas::LABEL_HALF_WIDTH, 500, 0}},
      {{width + 10, 500, 0}, {width - PlayCanvas::LABEL_HALF_WIDTH, 500, 0}},
      {{300, height - 20, 0}, {300, top, 0}},
      {{300, -30, 0}, {300, PlayCanvas::LABEL_HALF_HEIGHT, 0}},
      {{360, 640, 0}, {360, 640, 0}},
  };
  for (const Case& c : cases) {
    testing_support::ExpectNear(PlayCanvas::Instance->PlacePriceLabel(c.wanted), c.expected, "clamped");
    Step(1, 0.6f);  // the label is gone before the next
  }
  // Three at once at the same point: each clear of the others.
  std::vector<engine::Vec3> places;
  // No step between the calls, so the earlier labels still hold their places. Since all ask for
  // the same point, the gap is measured in height alone, and two half heights are one full label.
  for (int i = 0; i < 3; ++i) places.push_back(PlayCanvas::Instance->PlacePriceLabel({360, 640, 0}));
  for (size_t i = 0; i < places.size(); ++i) {
    for (size_t j = i + 1; j < places.size(); ++j) {
      EXPECT_GE(std::fabs(places[i].y - places[j].y), 2.0f * PlayCanvas::LABEL_HALF_HEIGHT) << i << " and " << j;
    }
  }
}

}  // namespace
