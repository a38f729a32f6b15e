// Scripted input: actions become the events a user would make, frame by frame, and broken
// actions are reported and skipped.
#include "platform/input/FrameScript.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/services/TempFolder.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::FrameScript;
using engine::Input;
using engine::KeyCode;
using engine::Vec2;
using Kind = FrameScript::EventKind;

// The text must be valid JSON, since the parser throws otherwise; only the actions in it may be
// wrong. The name 'test' is what the script's messages begin with.
FrameScript ScriptOf(const char* json) { return FrameScript::Parse(nlohmann::json::parse(json), "test"); }

using FrameScriptTest = testing_support::EngineTest;

// Events come out in order of frame, not in the order of the list: the tap at frame 10 is written
// first but follows both keys. The key '1' has no frame, so it starts at 5, after 'r' was released
// at 4, and is held for 2 frames until 7.
TEST_F(FrameScriptTest, ActionsBecomeTimedEvents) {
  FrameScript script = ScriptOf(R"([
    {"frame": 10, "action": "tap", "x": 0.25, "y": 0.75},
    {"frame": 3, "key": "r"},
    {"key": "1", "frames": 2},
    {"frame": 20, "action": "drag", "dx": 0.3, "frames": 3}
  ])");
  // The drag starts at the default 0.5, 0.5 and spreads its 0.3 over 3 frames, 0.1 each. The last
  // step is carried by the release at 0.8, so there are only two moves.
  const struct {
    int frame;
    Kind kind;
    Vec2 position;
    KeyCode key;
  } expected[] = {
      {3, Kind::KEY_DOWN, {}, KeyCode::R},
      {4, Kind::KEY_UP, {}, KeyCode::R},
      // Without a frame: the frame after the previous action ended.
      {5, Kind::KEY_DOWN, {}, KeyCode::ALPHA1},
      {7, Kind::KEY_UP, {}, KeyCode::ALPHA1},
      {10, Kind::POINTER_DOWN, {0.25f, 0.75f}, KeyCode::NONE},
      {11, Kind::POINTER_UP, {0.25f, 0.75f}, KeyCode::NONE},
      {20, Kind::POINTER_DOWN, {0.5f, 0.5f}, KeyCode::NONE},
      {21, Kind::POINTER_MOVE, {0.6f, 0.5f}, KeyCode::NONE},
      {22, Kind::POINTER_MOVE, {0.7f, 0.5f}, KeyCode::NONE},
      {23, Kind::POINTER_UP, {0.8f, 0.5f}, KeyCode::NONE},
  };
  // The sizes must match before the loop, which uses one index for both lists.
  ASSERT_EQ(script.Events().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const FrameScript::Event& e = script.Events()[i];
    EXPECT_EQ(e.frame, expected[i].frame);
    EXPECT_EQ(e.kind, expected[i].kind);
    EXPECT_NEAR(e.position.x, expected[i].position.x, 1e-6f);
    EXPECT_NEAR(e.position.y, expected[i].position.y, 1e-6f);
    EXPECT_EQ(e.key, expected[i].key);
  }
  EXPECT_EQ(script.LastFrame(), 23);
}

TEST_F(FrameScriptTest, BrokenActionsAreReportedAndSkipped) {
  engine::LogCapture log;
  // The list may also sit under 'actions' in an object. Seven of the eight entries are broken,
  // each in its own way.
  FrameScript script = ScriptOf(R"({"actions": [
    {"frame": 1, "action": "swipe"},
    {"frame": -1, "action": "tap"},
    {"frame": 2, "key": "F13"},
    {"frame": 3, "action": "drag", "frames": 0},
    {"frame": 4, "action": "tap", "x": "left"},
    {"frame": 5, "action": 7},
    "tap",
    {"frame": 6, "action": "tap"}
  ]})");
  // The one good tap gives two events, a press and a release.
  ASSERT_EQ(script.Events().size(), 2u);
  EXPECT_EQ(script.Events()[0].frame, 6);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 7u);
  EXPECT_TRUE(log.Contains("[Input] test: action 0: unknown action 'swipe'"));
  // Actions are counted from zero, with broken ones included, so the number is the place in the
  // list.
  EXPECT_TRUE(log.Contains("action 2: 'key' names no key"));
  EXPECT_TRUE(log.Contains("action 6: expected an object"));
}

TEST_F(FrameScriptTest, InputPlaysTheScriptFromTheNextFrame) {
  Input::SetScreenSize({1000, 2000});
  // Positions are fractions of the screen: 0.1 of 1000 is 100, and the default 0.5 of 2000 is
  // 1000. The drag of 0.2 is 200 pixels, 100 in each of its 2 frames.
  Input::SetScript(ScriptOf(R"([{"frame": 1, "action": "drag", "x": 0.1, "dx": 0.2, "frames": 2},
                               {"frame": 1, "key": "E"}])"));
  Step();  // frame 0
  EXPECT_FALSE(Input::GetPointer());
  Step();  // frame 1
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
  EXPECT_EQ(Input::GetPointerPosition(), Vec2(100, 1000));
  Step();
  EXPECT_EQ(Input::GetPointerDelta(), Vec2(100, 0));
  // The release is still to come at frame 3, so the script is not done although the pointer has
  // already moved.
  EXPECT_FALSE(Input::IsScriptDone());
  Step();
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_EQ(Input::GetPointerPosition(), Vec2(300, 1000));
  EXPECT_TRUE(Input::IsScriptDone());
}

TEST_F(FrameScriptTest, LoadsFromAFile) {
  testing_support::TempFolder folder;
  folder.Write("input.json", R"([{"frame": 0, "key": "Q"}])");
  ASSERT_TRUE(Input::LoadScript(folder.File("input.json")));
  // The key is set for frame 0, which is the first step after loading.
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
  engine::LogCapture log;
  EXPECT_FALSE(Input::LoadScript(folder.File("missing.json")));
  EXPECT_GT(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
