// A running engine with a screen canvas, and helpers to build user-interface elements in code.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/render/ui/Canvas.h"
#include "platform/render/ui/RectTransform.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace testing_support {

// Gives user-interface tests a fixed 720 by 1280 screen and short ways to build a hierarchy in the
// fixture's scene. A test makes a canvas first, hangs rectangles under it or under each other,
// then adds components to them. The helpers return references, so a test can go on setting fields
// directly.
class UiTest : public EngineTest {
 protected:
  UiTest() { engine::Screen::SetSize(720, 1280); }
  // Runs before the EngineTest destructor, so the size set for this test does not carry over to
  // the next one.
  ~UiTest() override { engine::Screen::ResetSize(); }

  engine::Canvas& MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    engine::GameObject* object = scene().CreateObject(name);
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return *canvas;
  }

  // An element under `parent` with point anchors at `anchor`, its pivot there too.
  engine::RectTransform& MakeRect(const char* name, engine::Component& parent, engine::Vec2 anchor,
                                  engine::Vec2 position, engine::Vec2 size) {
    // With both anchors at one point they span no area, so the size delta is the element's actual
    // size.
    return MakeStretched(name, parent, anchor, anchor, anchor, position, size);
  }

  engine::RectTransform& MakeStretched(const char* name, engine::Component& parent, engine::Vec2 anchorMin,
                                       engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position,
                                       engine::Vec2 sizeDelta) {
    engine::GameObject* object = scene().CreateObject(name, &parent.transform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(sizeDelta);
    rect->SetAnchoredPosition(position);
    return *rect;
  }

  template <class T>
  T& Add(engine::RectTransform& rect) {
    return *rect.gameObject().AddComponent<T>();
  }
};

// Compares each component separately without stopping, so one failure shows all the values that
// differ.
inline void ExpectRectNear(const engine::Rect& actual, const engine::Rect& expected, float eps = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.width, expected.width, eps);
  EXPECT_NEAR(actual.height, expected.height, eps);
}

}  // namespace testing_support
