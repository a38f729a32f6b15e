// The jump arc, the hand-driven 0-to-1 tween and colours from text.
#include "game/services/Util.h"

#include "game/support/GameTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec3;
using game::Util;

// Compares Util's helpers with values worked out by hand: the jump position, colours read from
// text, the level-tool calls and the ManualTo tween. The first three are plain calls with no scene
// behind them. The tween tests use the game fixture, since a tween moves on as Step advances time,
// and they record what its callbacks receive.
TEST(UtilTest, TheJumpArcPeaksMidwayAndKeepsItsLineWithinTheEnds) {
  struct Case {
    float t;
    Vec3 expected;
  };
  const Vec3 a{0, 0, 0};
  const Vec3 b{10, 0, 0};
  // With height 3 the lift is 4 * 3 * t * (1 - t), which is 3 at 0.5, -2.88 at 1.2 and -9 at -0.5,
  // while x is held between 0 and 10.
  const Case cases[] = {{0.0f, a},
                        {0.5f, {5, 3, 0}},
                        {1.0f, b},
                        // Past the end the line stays at the end and the height term dips below it.
                        {1.2f, {10, 4 * 3 * 1.2f * -0.2f, 0}},
                        {-0.5f, {0, 4 * 3 * -0.5f * 1.5f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_TRUE(engine::Approximately(Util::CalcJumpPos(c.t, a, b, 3.0f), c.expected, 1e-4f));
  }
  // The lift is zero at t = 1, so even a height of 99 lands exactly on the end.
  EXPECT_TRUE(engine::Approximately(Util::CalcJumpPos(1.0f, {1, 2, 3}, {4, 5, 6}, 99.0f), {4, 5, 6}, 1e-4f));
}

TEST(UtilTest, ColoursComeFromHtmlTextWithTheGivenAlpha) {
  engine::Color red = Util::ToColor("#FF0000", 0.5f);
  EXPECT_EQ(red, (engine::Color{1, 0, 0, 0.5f}));
  // The alpha digits in the text are ignored; the alpha argument, 1 when left out, decides.
  EXPECT_EQ(Util::ToColor("#00FF0080"), (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(Util::ToColor("not a colour", 0.25f), (engine::Color{1, 1, 1, 0.25f}));
}

TEST(UtilTest, TheLevelToolHelpersDoNothingInTheGame) {
  EXPECT_FALSE(Util::IsEditing());
  EXPECT_EQ(Util::InstantiatePrafab("Prefabs/Test Money", nullptr), nullptr);
  Util::GizmoText("label", {}, engine::Color::White());
  EXPECT_TRUE(Util::GizmoLabels().empty());
}

class ManualToTest : public game_testing::GameTest {};

TEST_F(ManualToTest, ReportsProgressFromZeroToExactlyOneBeforeCompleting) {
  std::vector<float> seen;
  bool completed = false;
  engine::Tween tween = Util::ManualTo([&](float v) { seen.push_back(v); }, 1.0f,
                                       [&] {
                                         // Checked inside the callback, because only there does it
                                         // show that the final 1 was reported before completion.
                                         EXPECT_EQ(seen.back(), 1.0f);
                                         completed = true;
                                       });
  // With linear easing the value equals the share of time passed: two steps of 0.25 s give 0.5.
  tween.SetEase(engine::Ease::LINEAR);
  Step(2, 0.25f);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back(), 0.5f, 1e-5f);
  EXPECT_FALSE(completed);
  Step(3, 0.25f);
  EXPECT_TRUE(completed);
  EXPECT_EQ(seen.back(), 1.0f);
}

TEST_F(ManualToTest, WithoutAProgressCallbackItIsAPlainTimer) {
  int completed = 0;
  engine::Tween timer = Util::ManualTo(nullptr, 0.5f, [&] { ++completed; });
  Step(1, 0.25f);
  EXPECT_EQ(completed, 0);
  // This ends at 0.75 s, past the 0.5 s duration, yet the callback has run once.
  Step(2, 0.25f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(timer.IsActive());
}

}  // namespace
