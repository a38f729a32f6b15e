// The frame's input state: edges last exactly one frame, a quick tap between two frames is not
// lost, the drag delta counts only movement while down, and the steering axis combines keys
// and stick.
#include "platform/input/Input.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vec2;

using InputTest = testing_support::EngineTest;

// The three answers are compared as one value, so a check covers the whole pointer state and not
// just the flag that changed.
struct PointerFrame {
  bool down, held, up;
};

PointerFrame Pointer() { return {Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp()}; }

// EXPECT_EQ needs this operator, since a plain struct has no comparison of its own.
bool operator==(const PointerFrame& a, const PointerFrame& b) {
  return a.down == b.down && a.held == b.held && a.up == b.up;
}

// The edges belong to single frames: down is true only in the first frame of the press, up only in
// the first after the release, and a step without events clears them.
TEST_F(InputTest, EdgesLastOneFrameAndHoldingLastsUntilRelease) {
  Input::PressPointer({100, 200});
  EXPECT_EQ(Pointer(), (PointerFrame{false, true, false})) << "nothing changes before the frame starts";
  Step();
  EXPECT_EQ(Pointer(), (PointerFrame{true, true, false}));
  Step();
  EXPECT_EQ(Pointer(), (PointerFrame{false, true, false}));
  Input::ReleasePointer({100, 200});
  Step();
  EXPECT_EQ(Pointer(), (PointerFrame{false, false, true}));
  Step();
  EXPECT_EQ(Pointer(), (PointerFrame{false, false, false}));
}

TEST_F(InputTest, ATapBetweenTwoFramesGivesBothEdgesInOneFrame) {
  Input::PressKey(KeyCode::R);
  Input::ReleaseKey(KeyCode::R);
  Input::PressPointer({5, 5});
  Input::ReleasePointer({5, 5});
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::R));
  EXPECT_FALSE(Input::GetKey(KeyCode::R));
  // Down and up are both true while held is false. Code that looks only at the held state would
  // miss this tap.
  EXPECT_EQ(Pointer(), (PointerFrame{true, false, true}));
  EXPECT_EQ(Input::GetPointerDelta(), Vec2());
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::R));
  EXPECT_EQ(Pointer(), (PointerFrame{false, false, false}));
}

TEST_F(InputTest, KeyRepeatsFromTheSystemAreNotNewPresses) {
  Input::PressKey(KeyCode::ALPHA1);
  Step();
  // The second press comes without a release in between, as when a key is kept down. It gives no
  // new edge and the key stays held.
  Input::PressKey(KeyCode::ALPHA1);
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::ALPHA1));
  EXPECT_TRUE(Input::GetKey(KeyCode::ALPHA1));
  EXPECT_FALSE(Input::GetKey(KeyCode::ALPHA2));
}

TEST_F(InputTest, TheDeltaCountsOnlyMovementWhileDown) {
  Input::MovePointer({50, 50});  // hovering
  Step();
  EXPECT_EQ(Input::GetPointerDelta(), Vec2());
  Input::PressPointer({100, 50});  // landing somewhere else is no drag
  Step();
  EXPECT_EQ(Input::GetPointerDelta(), Vec2());
  Input::MovePointer({110, 60});
  Input::MovePointer({130, 70});
  Step();
  // Both moves of the frame are added up from where the press landed: 130 - 100 and 70 - 50.
  EXPECT_EQ(Input::GetPointerDelta(), Vec2(30, 20));
  Step();
  EXPECT_EQ(Input::GetPointerDelta(), Vec2());
  Input::ReleasePointer({125, 70});  // the move just before letting go still counts
  Step();
  // The pointer is already up in this frame, yet the step from 130 to 125 is counted, because it
  // was made before the release.
  EXPECT_EQ(Input::GetPointerDelta(), Vec2(-5, 0));
  EXPECT_EQ(Input::GetPointerPosition(), Vec2(125, 70));
}

TEST_F(InputTest, TheSteerAxisCombinesKeysAndStick) {
  const struct {
    const char* name;
    // Unused places hold NONE. The loop presses and releases it like a real key, and it must not
    // steer.
    KeyCode keys[2];
    float stick;
    float axis;
  } cases[] = {
      {"nothing", {KeyCode::NONE, KeyCode::NONE}, 0.0f, 0.0f},
      {"left arrow", {KeyCode::LEFT_ARROW, KeyCode::NONE}, 0.0f, -1.0f},
      {"right arrow", {KeyCode::RIGHT_ARROW, KeyCode::NONE}, 0.0f, 1.0f},
      {"both ways", {KeyCode::LEFT_ARROW, KeyCode::RIGHT_ARROW}, 0.0f, 0.0f},
      {"A and D load stages, they do not steer", {KeyCode::A, KeyCode::D}, 0.0f, 0.0f},
      {"D beside the left arrow", {KeyCode::D, KeyCode::LEFT_ARROW}, 0.0f, -1.0f},
      {"stick", {KeyCode::NONE, KeyCode::NONE}, 0.4f, 0.4f},
      {"stick and key", {KeyCode::RIGHT_ARROW, KeyCode::NONE}, 0.5f, 1.0f},
      {"stick against key", {KeyCode::RIGHT_ARROW, KeyCode::NONE}, -0.25f, 0.75f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (KeyCode key : c.keys) Input::PressKey(key);
    // The stick is set for each case, zero included, so the value of the case before does not
    // stay.
    Input::SetSteerStick(c.stick);
    Step();
    // Keys and stick are added and then limited to 1: a key with 0.5 gives 1 and not 1.5, while a
    // key against -0.25 gives 0.75.
    EXPECT_FLOAT_EQ(Input::GetSteerAxis(), c.axis);
    // The releases are taken in by the next case's step. Without them a key would go on steering
    // in the cases that follow.
    for (KeyCode key : c.keys) Input::ReleaseKey(key);
  }
}

}  // namespace
