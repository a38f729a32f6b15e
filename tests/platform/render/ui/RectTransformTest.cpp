// Rect transforms: anchors adapting the layout to the screen, and anchored positions that
// agree with the Transform when something moves the element or the parent resizes.
#include "platform/render/ui/RectTransform.h"

#include "platform/render/Screen.h"
#include "platform/render/ui/Canvas.h"
#include "platform/render/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using testing_support::ExpectRectNear;

class RectTransformTest : public testing_support::UiTest {};

struct ScreenCase {
  const char* name;
  int width;
  int height;
  float match;
  float scale;
  Rect badge;
  Rect bar;
  Rect label;
};

// A badge pinned 20 and 30 units in from the top right corner, a bar stretched along the
// bottom with 20-unit margins, and a label centred on the bar; each screen in pixels.
const ScreenCase kScreens[] = {
    {"reference", 720, 1280, 0.5f, 1.0f, {500, 1150, 200, 100}, {20, 40, 680, 80}, {310, 60, 100, 40}},
    {"twice the reference", 1440, 2560, 0.5f, 2.0f, {1000, 2300, 400, 200}, {40, 80, 1360, 160}, {620, 120, 200, 80}},
    {"wide, matching width", 1440, 1280, 0.0f, 2.0f, {1000, 1020, 400, 200}, {40, 80, 1360, 160}, {620, 120, 200, 80}},
    {"small, matching height", 720, 640, 1.0f, 0.5f, {610, 575, 100, 50}, {10, 20, 700, 40}, {335, 30, 50, 20}},
};

TEST_F(RectTransformTest, AnchoredLayoutFollowsTheScreenSize) {
  engine::Canvas& canvas = MakeCanvas();
  RectTransform& badge = MakeRect("Badge", canvas, {1, 1}, {-20, -30}, {200, 100});
  badge.SetPivot({1, 1});
  RectTransform& bar = MakeStretched("Bar", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-40, 80});
  RectTransform& label = MakeRect("Label", bar, {0.5f, 0.5f}, {0, 0}, {100, 40});
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.name);
    canvas.matchWidthOrHeight = c.match;
    engine::Screen::SetSize(c.width, c.height);
    Step();
    EXPECT_FLOAT_EQ(canvas.GetScaleFactor(), c.scale);
    ExpectRectNear(badge.GetWorldRect(), c.badge);
    ExpectRectNear(bar.GetWorldRect(), c.bar);
    ExpectRectNear(label.GetWorldRect(), c.label);
    // Anchored positions are what the designer set, whatever the screen.
    EXPECT_EQ(badge.GetAnchoredPosition(), Vec2(-20, -30));
    EXPECT_EQ(bar.GetAnchoredPosition(), Vec2(0, 40));
  }
}

TEST_F(RectTransformTest, ScaleFactorBlendsWidthAndHeightOnALogScale) {
  // Twice as wide and equally high, half way between matching width and height: sqrt(2).
  EXPECT_NEAR(engine::Canvas::ScaleFactorFor({1440, 1280}, {720, 1280}, 0.5f), 1.41421f, 1e-4f);
  EXPECT_FLOAT_EQ(engine::Canvas::ScaleFactorFor({1440, 1280}, {720, 1280}, 1.0f), 1.0f);
  // A degenerate reference or screen never divides by zero.
  EXPECT_FLOAT_EQ(engine::Canvas::ScaleFactorFor({0, 1280}, {720, 1280}, 0.5f), 1.0f);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPositionAndSurvivesAResize) {
  engine::Canvas& canvas = MakeCanvas();
  RectTransform& badge = MakeRect("Badge", canvas, {1, 1}, {-100, -100}, {100, 100});
  // A tween moves the element through its Transform.
  engine::Vec3 local = badge.transform().GetLocalPosition();
  badge.transform().SetLocalPosition({local.x - 50, local.y + 10, local.z});
  EXPECT_EQ(badge.GetAnchoredPosition(), Vec2(-150, -90));
  engine::Screen::SetSize(1440, 2560);
  Step();
  EXPECT_EQ(badge.GetAnchoredPosition(), Vec2(-150, -90));
  // The corner sits 150 and 90 units in from the top right, two pixels a unit.
  ExpectRectNear(badge.GetWorldRect(), {2 * (720 - 150 - 100), 2 * (1280 - 90 - 100), 200, 200});
}

TEST_F(RectTransformTest, ResizingAParentKeepsChildrenAtTheirAnchors) {
  engine::Canvas& canvas = MakeCanvas();
  RectTransform& panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {400, 200});
  RectTransform& close = MakeRect("Close", panel, {1, 1}, {-10, -10}, {40, 40});
  RectTransform& fill = MakeStretched("Fill", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  panel.SetSizeDelta({600, 300});
  ExpectRectNear(close.GetWorldRect(), {360 + 300 - 10 - 40, 640 + 150 - 10 - 40, 40, 40});
  ExpectRectNear(fill.GetWorldRect(), {360 - 300 + 10, 640 - 150 + 10, 580, 280});
  // Moving the pivot keeps the anchored position, so the panel itself shifts.
  panel.SetPivot({0, 0});
  ExpectRectNear(panel.GetWorldRect(), {360, 640, 600, 300});
  ExpectRectNear(close.GetWorldRect(), {360 + 600 - 50, 640 + 300 - 50, 40, 40});
}

TEST_F(RectTransformTest, ReparentingKeepsTheScreenPlaceAndRebasesTheAnchoredPosition) {
  engine::Canvas& canvas = MakeCanvas();
  RectTransform& panel = MakeRect("Panel", canvas, {0, 0}, {100, 100}, {200, 200});
  RectTransform& icon = MakeRect("Icon", panel, {0.5f, 0.5f}, {10, 0}, {20, 20});
  Rect before = icon.GetWorldRect();
  icon.transform().SetParent(&canvas.transform(), true);
  ExpectRectNear(icon.GetWorldRect(), before);
  // Now measured from the canvas centre: the icon's centre (100 + 100 + 10, 100 + 100).
  Vec2 anchored = icon.GetAnchoredPosition();
  EXPECT_NEAR(anchored.x, 210 - 360, 1e-3f);
  EXPECT_NEAR(anchored.y, 200 - 640, 1e-3f);
}

TEST_F(RectTransformTest, HitAreaFollowsScaleAndRotation) {
  engine::Canvas& canvas = MakeCanvas();
  RectTransform& box = MakeRect("Box", canvas, {0.5f, 0.5f}, {0, 0}, {200, 100});
  EXPECT_TRUE(box.ContainsWorldPoint({360 + 90, 640}));
  box.transform().SetLocalEulerAngles({0, 0, 90});
  // Turned a quarter, the long side stands upright.
  EXPECT_FALSE(box.ContainsWorldPoint({360 + 90, 640}));
  EXPECT_TRUE(box.ContainsWorldPoint({360, 640 + 90}));
  box.transform().SetLocalScale({0, 0, 0});
  EXPECT_FALSE(box.ContainsWorldPoint({360, 640}));
}

}  // namespace
