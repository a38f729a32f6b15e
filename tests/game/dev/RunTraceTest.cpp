// The trace's line format: frame and game time first, values as JSON, nothing while closed.
#include "game/dev/RunTrace.h"

#include "game/support/GameTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using game::RunTrace;

// Drives the static RunTrace calls and compares the whole file with the expected text, spaces
// included. The order is Open, Write, Close and then Read, so that buffered lines are in the file
// before it is read.
class RunTraceTest : public game_testing::GameTest {
 protected:
  std::string File() const { return Path() + "/trace.jsonl"; }
  std::string Read() const {
    std::ifstream in(File());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(RunTraceTest, WritesOneObjectPerLineWithFrameAndTimeFirst) {
  ASSERT_TRUE(RunTrace::Open(File()));
  // 12 steps of 0.25 s give frame 12 and t = 3. A quarter is exact in binary, so the sum prints as
  // a plain 3.
  Step(12, 0.25f);
  RunTrace::Write("state", {{"state", "LOBBY"}});
  // 1.2f is not exactly 1.2; widened to double it would print as 1.2000000476837158, so the writer
  // must use the short float form.
  RunTrace::Write("sfx", {{"name", "STACK"}, {"volume", 1.2f}, {"pitch", 0.5f}, {"loud", true}, {"n", -3}});
  RunTrace::Write("end");
  RunTrace::Close();
  EXPECT_EQ(Read(),
            "{\"frame\": 12, \"t\": 3, \"event\": \"state\", \"state\": \"LOBBY\"}\n"
            "{\"frame\": 12, \"t\": 3, \"event\": \"sfx\", \"name\": \"STACK\", \"volume\": 1.2, \"pitch\": 0.5, "
            "\"loud\": true, \"n\": -3}\n"
            "{\"frame\": 12, \"t\": 3, \"event\": \"end\"}\n");
}

TEST_F(RunTraceTest, TextIsEscapedSoEveryLineStaysJson) {
  ASSERT_TRUE(RunTrace::Open(File()));
  RunTrace::Write("note", {{"text", "say \"hi\"\\\n"}});
  RunTrace::Close();
  EXPECT_EQ(Read(), "{\"frame\": 0, \"t\": 0, \"event\": \"note\", \"text\": \"say \\\"hi\\\"\\\\\\u000a\"}\n");
}

TEST_F(RunTraceTest, NothingIsWrittenWhileClosedAndAnUnwritableTargetIsRefused) {
  RunTrace::Write("lost");
  EXPECT_FALSE(RunTrace::IsOpen());
  // Must exist before the failing Open to catch its message.
  engine::LogCapture log;
  EXPECT_FALSE(RunTrace::Open(Path() + "/no/such/folder/trace.jsonl"));
  EXPECT_TRUE(log.Contains("Cannot write the trace"));
  EXPECT_FALSE(RunTrace::IsOpen());
}

}  // namespace
