// Reading scripted runs: the four actions, and bad lines reported by their number.
#include "game/dev/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::InputScript;

// Feeds script text to InputScript::Parse, or a path to Load, and checks the actions or the error.
// Both return whether the script was accepted and put the reason for a refusal in the error text.
// After a success, Actions() holds the actions in the order of the text; after a refused Parse it
// is empty. The file name given to Parse appears at the start of its messages, followed by the
// line number.
TEST(InputScriptTest, ReadsTheFourActionsInOrderSkippingBlankLines) {
  InputScript script;
  std::string error;
  // The text mixes both line endings and has no newline after its last line. Two actions share the
  // time 2.5: equal times are accepted, and only a step back in time is refused.
  ASSERT_TRUE(
      script.Parse("{\"t\": 1.0, \"do\": \"start\"}\n"
                   "\n"
                   "{\"t\": 2.5, \"do\": \"steer\", \"x\": -12}\r\n"
                   "{\"t\": 2.5, \"do\": \"key\", \"key\": \"E\"}\n"
                   "{\"t\": 9, \"do\": \"press\", \"button\": \"retry\"}",
                   "play.jsonl", error))
      << error;
  const auto& a = script.Actions();
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0].kind, InputScript::Kind::START);
  EXPECT_FLOAT_EQ(a[0].t, 1.0f);
  EXPECT_EQ(a[1].kind, InputScript::Kind::STEER);
  EXPECT_FLOAT_EQ(a[1].x, -12.0f);
  EXPECT_EQ(a[1].line, 3);
  EXPECT_EQ(a[2].kind, InputScript::Kind::KEY);
  EXPECT_EQ(a[2].name, "E");
  EXPECT_EQ(a[3].kind, InputScript::Kind::PRESS);
  EXPECT_EQ(a[3].name, "retry");
  EXPECT_FLOAT_EQ(a[3].t, 9.0f);
}

TEST(InputScriptTest, EveryButtonOnTheGamesAndThePublishersScreensCanBePressed) {
  // Checks only that the parser knows these names, not what a press does. A button added to the
  // parser needs an entry here to be covered.
  for (const char* button :
       {"start", "income", "speed", "setting", "sound", "haptic", "retry", "next", "promo", "close-ad", "retry-network",
        "test-interstitial", "test-rewarded", "test-banner", "test-try", "test-clear"}) {
    InputScript script;
    std::string error;
    EXPECT_TRUE(
        script.Parse(std::string("{\"t\": 1, \"do\": \"press\", \"button\": \"") + button + "\"}", "play.jsonl", error))
        << button << ": " << error;
  }
}

TEST(InputScriptTest, ABadLineIsReportedWithItsNumberAndNothingIsKept) {
  struct Case {
    const char* second;
    const char* message;
  };
  // 1e39 is above the largest float, about 3.4e38, so it is refused as not being a number, as is
  // -1e300 for a steer. The time 0.5 is out of order because the line before it is at 1. A field
  // that belongs to another action, such as "x" on a start, counts as unknown.
  const Case cases[] = {
      {"{\"t\": 2, \"do\": \"start\"", "play.jsonl:2: not a JSON object"},
      {"[1, 2]", "play.jsonl:2: expected an object"},
      {"{\"do\": \"start\"}", "play.jsonl:2: \"t\" must be a number"},
      {"{\"t\": \"2\", \"do\": \"start\"}", "play.jsonl:2: \"t\" must be a number"},
      {"{\"t\": -1, \"do\": \"start\"}", "play.jsonl:2: \"t\" must not be negative"},
      {"{\"t\": 2, \"do\": \"jump\"}", "play.jsonl:2: unknown action \"jump\""},
      {"{\"t\": 2}", "play.jsonl:2: \"do\" must be one of"},
      {"{\"t\": 2, \"do\": \"steer\"}", "play.jsonl:2: a steer needs a number \"x\""},
      {"{\"t\": 2, \"do\": \"press\", \"button\": \"\"}", "play.jsonl:2: a press needs a text \"button\""},
      {"{\"t\": 2, \"do\": \"key\", \"button\": \"E\"}", "play.jsonl:2: a key needs a text \"key\""},
      {"{\"t\": 0.5, \"do\": \"start\"}", "play.jsonl:2: out of time order"},
      {"{\"t\": 1e39, \"do\": \"start\"}", "play.jsonl:2: \"t\" must be a number"},
      {"{\"t\": 2, \"do\": \"steer\", \"x\": -1e300}", "play.jsonl:2: a steer needs a number \"x\""},
      {"{\"t\": 2, \"do\": \"press\", \"button\": \"nuke\"}", "play.jsonl:2: unknown button \"nuke\""},
      {"{\"t\": 2, \"do\": \"key\", \"key\": \"F13\"}", "play.jsonl:2: unknown key \"F13\""},
      {"{\"t\": 2, \"do\": \"key\", \"key\": \"NONE\"}", "play.jsonl:2: unknown key \"NONE\""},
      {"{\"t\": 2, \"do\": \"start\", \"x\": 3}", "play.jsonl:2: unknown field \"x\""},
      {"{\"t\": 2, \"do\": \"steer\", \"x\": 3, \"speed\": 1}", "play.jsonl:2: unknown field \"speed\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    InputScript script;
    std::string error;
    // The first line is valid, so the empty list checked below shows that an action already read
    // is dropped when a later line fails.
    std::string text = std::string("{\"t\": 1, \"do\": \"start\"}\n") + c.second + "\n";
    EXPECT_FALSE(script.Parse(text, "play.jsonl", error));
    // rfind from position 0 can match only at the start, so the message must begin with the
    // expected text but may go on after it.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    EXPECT_TRUE(script.Actions().empty());
  }
}

TEST(InputScriptTest, AMissingFileAFolderAndAnEndlessFileAreRefused) {
  // /dev/zero opens like a file but never ends, so reading it to the end would not return; it has
  // to be refused for what it is, before any reading.
  const std::pair<const char*, const char*> cases[] = {
      {"/no/such/script.jsonl", "/no/such/script.jsonl: file not found"},
      {"/tmp", "/tmp: not a file"},
      {"/dev/zero", "/dev/zero: not a file"},
  };
  for (auto [file, message] : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Load(file, error));
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
  }
}

}  // namespace
