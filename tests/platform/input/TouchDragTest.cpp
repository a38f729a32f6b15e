// Touch-drag steering: drags and steering keys move the object sideways within its limits,
// driven here by scripted input as a headless run would be.
#include "platform/input/TouchDrag.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::FrameScript;
using engine::Input;
using engine::TouchDrag;
using engine::Vec3;

// Checks the drag component end to end: a test hands Input a JSON script, steps the engine frame
// by frame and reads back the object's local x. The constructor fixes the sensitivity, limits, key
// speed and screen size that the expected numbers rest on. It also hangs the object under a parent
// at z = 500, so local and world positions differ and the checks hold for the local one. A script
// has to be installed with Play before the Step calls that should see it.
class TouchDragTest : public testing_support::EngineTest {
 protected:
  TouchDragTest() {
    engine::GameObject* root = scene().CreateObject("Path Root");
    root->transform().SetPosition({0, 0, 500});
    runner = scene().CreateObject("Runner", &root->transform());
    runner->transform().SetLocalPosition({0, 1, 0});
    drag = runner->AddComponent<TouchDrag>();
    drag->sensitivity = 0.05f;
    drag->minX = -18.0f;
    drag->maxX = 18.0f;
    drag->keySpeed = 30.0f;
    Input::SetScreenSize({720, 1280});
  }

  void Play(const char* json) { Input::SetScript(FrameScript::Parse(nlohmann::json::parse(json), "test")); }

  float X() const { return runner->transform().GetLocalPosition().x; }

  engine::GameObject* runner = nullptr;
  TouchDrag* drag = nullptr;
};

TEST_F(TouchDragTest, ADragMovesBySensitivityTimesPixels) {
  // 0.25 of 720 px = 180 px to the right, then 0.5 of it back.
  Play(R"([{"frame": 0, "action": "drag", "dx": 0.25, "frames": 10},
           {"frame": 12, "action": "drag", "dx": -0.125, "frames": 5}])");
  // Eleven frames cover the whole ten-frame drag: 180 px * 0.05 = 9 units. The second drag is -90
  // px, which takes 4.5 off again.
  Step(11);
  EXPECT_NEAR(X(), 9.0f, 1e-3f);
  Step(10);
  EXPECT_NEAR(X(), 4.5f, 1e-3f);
  EXPECT_EQ(runner->transform().GetLocalPosition().y, 1.0f) << "only x moves";
  EXPECT_EQ(runner->transform().GetLocalPosition().z, 0.0f);
}

TEST_F(TouchDragTest, TheLimitsHoldBothWays) {
  // Without limits these drags would move 1440 * 0.05 = 72 units right and 108 units back, so each
  // one overruns its limit.
  Play(R"([{"frame": 0, "action": "drag", "dx": 2.0, "frames": 4},
           {"frame": 6, "action": "drag", "dx": -3.0, "frames": 4}])");
  Step(5);
  EXPECT_FLOAT_EQ(X(), 18.0f);
  Step(6);
  EXPECT_FLOAT_EQ(X(), -18.0f);
}

TEST_F(TouchDragTest, SteeringKeysMoveAtKeySpeedInGameTime) {
  Play(R"([{"frame": 0, "key": "RIGHT_ARROW", "frames": 10}])");
  Step(10, 0.01f);  // held in frames 0 to 9
  // 30 units/s over 10 frames of 0.01 s gives 3 units.
  EXPECT_NEAR(X(), 3.0f, 1e-4f);
  engine.GetClock().SetTimeScale(0.0f);
  Play(R"([{"frame": 0, "key": "LEFT_ARROW", "frames": 10}])");
  Step(10, 0.01f);
  EXPECT_NEAR(X(), 3.0f, 1e-4f) << "a frozen game does not steer by keys";
}

TEST_F(TouchDragTest, WithoutSteeringItLeavesThePlacementAlone) {
  runner->transform().SetLocalPosition({30, 1, 0});  // placed by other code, outside the limits
  Step(5);
  // Clamping in idle frames would pull x from 30 to 18, so the limits may apply only when there is
  // steering.
  EXPECT_EQ(X(), 30.0f);
  drag->SetEnabled(false);
  Play(R"([{"frame": 0, "action": "drag", "dx": 0.5, "frames": 2}])");
  Step(4);
  EXPECT_EQ(X(), 30.0f) << "a disabled drag does nothing";
}

}  // namespace
