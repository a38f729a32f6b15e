// The game's flags: good values are taken, and every bad one is refused with a message that
// names the flag and says what is wrong, before anything runs.
#include "AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks app::ParseAppOptions on short argument lists, each parsed into a fresh AppOptions and
// message. The helper puts a program name in front, where argv[0] stands, so the tests list flags
// and values only. The refused values are a table in which each row pairs one flag and value with
// the text its error must contain.
app::ParseOutcome Parse(std::vector<const char*> args, app::AppOptions& options, std::string& message) {
  args.insert(args.begin(), "snatch-street");
  return app::ParseAppOptions(static_cast<int>(args.size()), args.data(), options, message);
}

TEST(AppOptionsTest, BadNumbersAreRefusedSayingWhatIsWrong) {
  struct Case {
    std::vector<const char*> args;
    const char* message;
  };
  // NaN compares false with both ends of a range, so it needs a check of its own besides the range
  // check. For whole-number flags the spelling counts too: 1e3 is refused although its value is
  // whole.
  const Case cases[] = {
      {{"--dt", "nan"}, "--dt: 'nan' is not a finite number"},
      {{"--dt", "inf"}, "--dt: 'inf' is not a finite number"},
      {{"--dt", "-1"}, "--dt: Value -1 not in range"},
      {{"--dt", "0"}, "--dt: Value 0 not in range"},
      {{"--dt", "2"}, "--dt: Value 2 not in range"},
      {{"--frames", "abc"}, "--frames: 'abc' is not a whole number"},
      {{"--frames", "1.5"}, "--frames: '1.5' is not a whole number"},
      {{"--frames", "0"}, "--frames: Value 0 not in range"},
      {{"--stage", "1e3"}, "--stage: '1e3' is not a whole number"},
      {{"--stage", "2000000"}, "--stage: Value 2000000 not in range"},
      {{"--seed", "x"}, "--seed: 'x' is not a whole number"},
      {{"--window", "720"}, "--window: expected WIDTHxHEIGHT"},
  };
  for (const Case& c : cases) {
    // Reads two entries, so each row needs a flag and a value.
    SCOPED_TRACE(c.args[0] + std::string(" ") + c.args[1]);
    app::AppOptions options;
    std::string message;
    EXPECT_EQ(Parse(c.args, options, message), app::ParseOutcome::Error);
    // Searches anywhere in the message, so the parser may put more text around the expected part.
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST(AppOptionsTest, GoodValuesAreTaken) {
  app::AppOptions options;
  std::string message;
  // Stops the test on a failed parse, since the values below would then mean nothing.
  ASSERT_EQ(Parse({"--dt", "0.02", "--frames", "120", "--stage", "3", "--seed", "7"}, options, message),
            app::ParseOutcome::Run)
      << message;
  EXPECT_FLOAT_EQ(options.dt, 0.02f);
  EXPECT_EQ(options.frames, 120);
  EXPECT_EQ(options.stage, 3);
  EXPECT_EQ(options.seed, 7u);
}

}  // namespace
