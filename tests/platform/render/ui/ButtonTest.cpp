// Buttons and presses: the top-most interactable button under the pointer gets the press,
// canvas groups lock or let presses through, listeners come and go, and presses bound in
// scene data call a component's method by name.
#include "platform/render/ui/Button.h"

#include "platform/data/FieldVisitor.h"
#include "platform/data/Prefab.h"
#include "platform/input/Input.h"
#include "platform/render/ui/CanvasGroup.h"
#include "platform/render/ui/EventSystem.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "platform/render/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::Input;
using engine::RectTransform;
using engine::Vec2;

// Counts presses bound to it by name in scene data.
class PressCounter : public engine::Component {
  SS_OBJECT(PressCounter, engine::Component)

 public:
  void Count() { ++count; }
  int count = 0;
};
SS_DEFINE_TYPE(PressCounter);
SS_BIND_METHOD(PressCounter, Count);

class ButtonTest : public testing_support::UiTest {
 protected:
  // A button with an image, centred at `centre` on the canvas (canvas units = pixels here).
  Button& MakeButton(const char* name, engine::Component& parent, Vec2 centre, Vec2 size) {
    RectTransform& rect = MakeRect(name, parent, {0, 0}, centre, size);
    rect.SetPivot({0.5f, 0.5f});
    Add<engine::Image>(rect);
    auto& button = Add<Button>(rect);
    button.onClick.AddListener([this, name] { pressed.emplace_back(name); });
    return button;
  }

  // A tap within one frame, through the input state as the backend reports it.
  void Tap(Vec2 at) {
    Input::PressPointer(at);
    Input::ReleasePointer(at);
    Step();
  }

  std::vector<std::string> pressed;
};

TEST_F(ButtonTest, APressReachesOnlyTheTopMostButtonUnderThePointer) {
  engine::Canvas& low = MakeCanvas("Low", 0);
  engine::Canvas& high = MakeCanvas("High", 5);
  MakeButton("Back", low, {300, 300}, {200, 200});
  MakeButton("Front", low, {380, 300}, {200, 200});
  // Made first, but on the canvas drawn above.
  MakeButton("Popup", high, {300, 600}, {100, 100});
  MakeButton("Under Popup", low, {300, 600}, {100, 100});
  Step();
  Tap({230, 300});   // only the back button is there
  Tap({330, 300});   // both overlap: the later sibling draws over
  Tap({300, 600});   // the higher canvas wins
  Tap({600, 1000});  // nothing there
  EXPECT_EQ(pressed, (std::vector<std::string>{"Back", "Front", "Popup"}));
}

TEST_F(ButtonTest, APressMustStartAndEndOnTheSameButton) {
  engine::Canvas& canvas = MakeCanvas();
  MakeButton("A", canvas, {200, 200}, {100, 100});
  MakeButton("B", canvas, {500, 200}, {100, 100});
  Step();
  Input::PressPointer({200, 200});
  Step();
  EXPECT_EQ(engine::EventSystem::Current().GetPressedButton()->gameObject().GetName(), "A");
  EXPECT_TRUE(engine::EventSystem::Current().IsPointerOverUi());
  Input::MovePointer({500, 200});
  Step();
  Input::ReleasePointer({500, 200});
  Step();
  EXPECT_TRUE(pressed.empty());
  // Sliding off and back on before letting go still counts.
  Input::PressPointer({200, 200});
  Step();
  Input::MovePointer({600, 600});
  Step();
  Input::MovePointer({210, 190});
  Step();
  Input::ReleasePointer({210, 190});
  Step();
  EXPECT_EQ(pressed, (std::vector<std::string>{"A"}));
  EXPECT_FALSE(engine::EventSystem::Current().IsPointerOverUi());
}

struct BlockCase {
  const char* name;
  // A panel over the button, in a canvas group of its own.
  bool panel;
  bool panelTakesPresses;
  bool overlayBlocks;
  // The canvas group around the button, and the button itself.
  bool buttonGroupInteractable;
  bool buttonGroupBlocks;
  bool buttonInteractable;
  bool expectPress;
};

TEST_F(ButtonTest, CoveringPanelsAndCanvasGroupsDecideWhetherAPressGetsThrough) {
  const BlockCase cases[] = {
      {"a panel over the button blocks it", true, true, true, true, true, true, false},
      {"a panel that takes no presses lets them through", true, false, true, true, true, true, true},
      {"a group that does not block lets presses through its panel", true, true, false, true, true, true, true},
      {"a locked group around the button stops its presses", false, false, false, false, true, true, false},
      {"a group that does not block takes its own button out", false, false, false, true, false, true, false},
      {"a button set not interactable takes no press", false, false, false, true, true, false, false},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    pressed.clear();
    engine::Canvas& canvas = MakeCanvas();
    RectTransform& buttonGroup = MakeStretched("Buttons", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& group = Add<engine::CanvasGroup>(buttonGroup);
    group.interactable = c.buttonGroupInteractable;
    group.blocksRaycasts = c.buttonGroupBlocks;
    Button& button = MakeButton("Button", buttonGroup, {360, 640}, {200, 100});
    button.interactable = c.buttonInteractable;
    if (c.panel) {
      RectTransform& overlay = MakeStretched("Overlay", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
      Add<engine::CanvasGroup>(overlay).blocksRaycasts = c.overlayBlocks;
      Add<engine::Image>(overlay).raycastTarget = c.panelTakesPresses;
    }
    Step();
    Tap({360, 640});
    EXPECT_EQ(pressed.size(), c.expectPress ? 1u : 0u);
    EXPECT_EQ(button.IsInteractable(), c.buttonGroupInteractable && c.buttonInteractable);
    engine::DestroyImmediate(&canvas.gameObject());
  }
}

TEST_F(ButtonTest, HiddenAndShrunkButtonsTakeNoPresses) {
  engine::Canvas& canvas = MakeCanvas();
  Button& hidden = MakeButton("Hidden", canvas, {200, 200}, {100, 100});
  Button& shrunk = MakeButton("Shrunk", canvas, {500, 200}, {100, 100});
  hidden.gameObject().SetActive(false);
  shrunk.transform().SetLocalScale({0, 0, 0});
  Step();
  Tap({200, 200});
  Tap({500, 200});
  EXPECT_TRUE(pressed.empty());
}

TEST_F(ButtonTest, ListenersAreAddedRemovedAndCleared) {
  engine::Canvas& canvas = MakeCanvas();
  Button& button = MakeButton("Button", canvas, {100, 100}, {50, 50});
  button.onClick.RemoveAllListeners();
  std::vector<int> calls;
  auto first = button.onClick.AddListener([&] { calls.push_back(1); });
  auto second = button.onClick.AddListener([&] { calls.push_back(2); });
  button.Press();
  EXPECT_TRUE(button.onClick.RemoveListener(first));
  EXPECT_FALSE(button.onClick.RemoveListener(first));
  button.Press();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(button.onClick.ListenerCount(), 1u);
  button.onClick.RemoveAllListeners();
  button.Press();
  EXPECT_EQ(calls.size(), 3u);
  (void)second;
}

TEST_F(ButtonTest, ListenersChangedDuringAPressTakeEffectFromTheNextPress) {
  engine::Canvas& canvas = MakeCanvas();
  Button& button = MakeButton("Button", canvas, {100, 100}, {50, 50});
  button.onClick.RemoveAllListeners();
  std::vector<std::string> calls;
  engine::UiEvent::ListenerId later = 0;
  // The first listener removes the second and adds a third while the press runs.
  button.onClick.AddListener([&] {
    calls.emplace_back("first");
    button.onClick.RemoveListener(later);
    button.onClick.AddListener([&] { calls.emplace_back("added"); });
  });
  later = button.onClick.AddListener([&] { calls.emplace_back("removed"); });
  button.Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  // A listener that clears every listener while it runs is finished safely.
  button.onClick.RemoveAllListeners();
  button.onClick.AddListener([&] {
    calls.emplace_back("clearing");
    button.onClick.RemoveAllListeners();
  });
  button.onClick.AddListener([&] { calls.emplace_back("cleared"); });
  button.Press();
  button.Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"clearing"}));
}

TEST_F(ButtonTest, APressBoundInSceneDataCallsTheMethodByName) {
  const auto* prefab = engine::Resources::Get<engine::Prefab>("UI/Test Panel");
  ASSERT_NE(prefab, nullptr);
  engine::GameObject* panel = prefab->Instantiate();
  Step();
  engine::GameObject* play = panel->FindChild("Play");
  ASSERT_NE(play, nullptr);
  // Anchored at the bottom centre, 100 units up, 300 x 120.
  testing_support::ExpectRectNear(play->GetComponent<RectTransform>()->GetWorldRect(), {210, 100, 300, 120});
  Tap({360, 160});  // on the label, which takes no presses itself
  Tap({100, 160});
  EXPECT_EQ(play->GetComponent<PressCounter>()->count, 1);
}

TEST_F(ButtonTest, ABoundCallToAMissingMethodIsReportedAndSkipped) {
  engine::Canvas& canvas = MakeCanvas();
  Button& button = MakeButton("Button", canvas, {100, 100}, {50, 50});
  auto* counter = button.gameObject().AddComponent<PressCounter>();
  button.onClick.calls.push_back({&button.gameObject(), "PressCounter", "Missing"});
  button.onClick.calls.push_back({&button.gameObject(), "", "Count"});
  engine::LogCapture log;
  button.Press();
  EXPECT_TRUE(log.Contains("has no method 'Missing' on PressCounter"));
  EXPECT_EQ(counter->count, 1);
  EXPECT_EQ(pressed.size(), 1u);
}

}  // namespace
