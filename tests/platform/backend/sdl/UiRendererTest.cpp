// The canvas pass in a real window: a text is drawn inside its box and nowhere else, and a
// later element in the hierarchy draws over an earlier one.
#include "platform/backend/sdl/UiRenderer.h"

#include "platform/backend/sdl/WindowFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/ui/Canvas.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/RectTransform.h"
#include "platform/render/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using testing_support::ColorNear;

class UiRendererTest : public testing_support::WindowTest {
 protected:
  engine::RectTransform& Element(const char* name, engine::Component& parent, Vec2 center, Vec2 size) {
    engine::GameObject* object = scene().CreateObject(name, &parent.transform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(center);
    return *rect;
  }

  engine::Canvas& MakeCanvas() {
    engine::GameObject* object = scene().CreateObject("Canvas");
    auto* canvas = object->AddComponent<engine::Canvas>();
    // One canvas unit per pixel, whatever the test window's size.
    canvas->referenceResolution = {static_cast<float>(WIDTH), static_cast<float>(HEIGHT)};
    return *canvas;
  }
};

bool IsYellow(Color c) { return c.r > 0.6f && c.g > 0.6f && c.b < 0.4f; }

TEST_F(UiRendererTest, ATextIsDrawnInsideItsBox) {
  engine::Canvas& canvas = MakeCanvas();
  const Rect box{40, 180, 160, 60};
  engine::RectTransform& rect = Element("Label", canvas, box.Center(), box.Size());
  auto* text = rect.gameObject().AddComponent<engine::Text>();
  text->text = "STEAL\nMORE";
  text->fontSize = 24;
  text->alignment = engine::TextAnchor::MIDDLE_CENTER;
  text->color = {1, 1, 0, 1};
  testing_support::Picture picture = Screenshot();
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (!IsYellow(picture.At(x, y))) continue;
      (box.Contains({static_cast<float>(x), static_cast<float>(y)}) ? inside : outside)++;
    }
  }
  // Two lines of five and four capitals at 24 pixels cover a good share of the box.
  EXPECT_GT(inside, 300);
  EXPECT_EQ(outside, 0);
}

TEST_F(UiRendererTest, LaterElementsDrawOverEarlierOnes) {
  engine::Canvas& canvas = MakeCanvas();
  auto* under = Element("Under", canvas, {120, 200}, {100, 100}).gameObject().AddComponent<engine::Image>();
  under->color = {1, 0, 0, 1};
  auto* over = Element("Over", canvas, {150, 200}, {100, 100}).gameObject().AddComponent<engine::Image>();
  over->color = {0, 0, 1, 1};
  testing_support::Picture picture = Screenshot();
  EXPECT_TRUE(ColorNear(picture.At(80, 200), {1, 0, 0, 1})) << "only the first";
  EXPECT_TRUE(ColorNear(picture.At(135, 200), {0, 0, 1, 1})) << "where they overlap";
  EXPECT_TRUE(ColorNear(picture.At(190, 200), {0, 0, 1, 1})) << "only the second";
}

}  // namespace
