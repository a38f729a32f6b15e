// The window's events reaching the game: a press at a button's pixel runs its listener and a
// press beside it does not; a mouse drag steers a touch-drag object by the dragged pixels
// within its limits.
#include "platform/backend/sdl/SdlInput.h"

#include "platform/backend/sdl/WindowFixture.h"
#include "platform/core/GameObject.h"
#include "platform/input/TouchDrag.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Canvas.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

class SdlInputTest : public testing_support::WindowTest {
 protected:
  // A tap: down in one frame, up in the next.
  void Tap(Vec2 at) {
    // A frame runs between press and release, so the game sees the button held before it is let
    // go.
    PushMouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    Frame();
    PushMouse(SDL_MOUSEBUTTONUP, at.x, at.y);
    Frame();
  }
};

TEST_F(SdlInputTest, APressAtAButtonsPixelCallsItsListenerAndOnlyThere) {
  engine::GameObject* canvasObject = scene().CreateObject("Canvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  // With the reference resolution equal to the window size, one canvas unit is one pixel and the
  // tap positions can be compared directly with the rectangle below.
  canvas->referenceResolution = {static_cast<float>(WIDTH), static_cast<float>(HEIGHT)};
  engine::GameObject* object = scene().CreateObject("Start", &canvasObject->transform());
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetSizeDelta({100, 50});
  // With a size of 100 by 50 around (120, 100), the button covers x from 70 to 170 and y from 75
  // to 125. So (168, 122) is just inside, while x = 180 and y = 130 are outside.
  rect->SetAnchoredPosition({120, 100});
  object->AddComponent<engine::Image>();
  auto* button = object->AddComponent<engine::Button>();
  int presses = 0;
  button->onClick.AddListener([&presses] { ++presses; });
  Frame();

  struct Case {
    const char* label;
    Vec2 at;
    // A running total over the cases, not a count for one tap: the two misses must leave it at 2.
    int pressesAfter;
  };
  const Case cases[] = {
      {"in the middle", {120, 100}, 1},
      {"near a corner", {168, 122}, 2},
      {"beside it", {180, 100}, 2},
      {"above it", {120, 130}, 2},
  };
  for (const Case& c : cases) {
    Tap(c.at);
    EXPECT_EQ(presses, c.pressesAfter) << c.label;
  }
}

TEST_F(SdlInputTest, AMouseDragSteersByTheDraggedPixelsWithinTheLimits) {
  engine::GameObject* runner = scene().CreateObject("Runner");
  auto* drag = runner->AddComponent<engine::TouchDrag>();
  // World units for each dragged pixel: 40 pixels × 0.05 move the runner by 2.
  drag->sensitivity = 0.05f;
  drag->minX = -3.0f;
  drag->maxX = 3.0f;
  PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  Frame();
  EXPECT_FLOAT_EQ(runner->transform().GetLocalPosition().x, 0.0f) << "landing is no drag";
  PushMouse(SDL_MOUSEMOTION, 140, 200);
  Frame();
  EXPECT_NEAR(runner->transform().GetLocalPosition().x, 2.0f, 1e-3f) << "40 pixels right";
  // Movement is measured from the last pointer position, not from the landing point: 120 - 140 is
  // -20 pixels, so x goes from 2 to 1.
  PushMouse(SDL_MOUSEMOTION, 120, 260);
  Frame();
  EXPECT_NEAR(runner->transform().GetLocalPosition().x, 1.0f, 1e-3f) << "20 back; the vertical part is ignored";
  // 110 pixels would add 5.5 and take x to 6.5, so maxX has to hold it at 3.
  PushMouse(SDL_MOUSEMOTION, 230, 260);
  Frame();
  EXPECT_NEAR(runner->transform().GetLocalPosition().x, 3.0f, 1e-3f) << "held at the right limit";
  PushMouse(SDL_MOUSEBUTTONUP, 230, 260);
  Frame();
  // Still dragging, these 220 pixels to the left would take x to the other limit, -3, so staying
  // at 3 shows that the release ended the drag.
  PushMouse(SDL_MOUSEMOTION, 10, 260);
  Frame();
  EXPECT_NEAR(runner->transform().GetLocalPosition().x, 3.0f, 1e-3f) << "a released pointer steers nothing";
}

}  // namespace
