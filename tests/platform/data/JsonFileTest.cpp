// The fast JSON path builds the same tree as the full parser, and leaves it what it refuses.
#include "platform/data/JsonFile.h"

#include <gtest/gtest.h>

namespace {

// Each text goes through both parsers. The repeated key shows that the fast path, like the full
// one, lets the last value count.
TEST(JsonFileTest, TheFastPathBuildsTheSameTreeAsTheFullParser) {
  const char* texts[] = {
      R"({"b": 2, "a": [1, -3, 0, 18446744073709551615, -9223372036854775808]})",
      R"([1.5, 3.0, 1e-7, 2.5e+3, -0.25, 340282346638528859811704183484516925440.0])",
      R"({"text": "tab\t quote\" slash\/ \u00e9\u20ac \ud83d\ude00", "empty": "", "z": null})",
      R"({"same": 1, "same": 2, "nested": {"list": [[], {}, [true, false, null]]}})",
      R"("just a text")",
  };
  for (const char* text : texts) {
    std::optional<nlohmann::json> fast = engine::ParseStrictJson(text);
    ASSERT_TRUE(fast.has_value()) << text;
    nlohmann::json full = nlohmann::json::parse(text);
    EXPECT_EQ(*fast, full) << text;
    // The dump is compared as well because nlohmann treats 3 and 3.0 as equal, while they are
    // written differently. A number read as the wrong kind shows only here.
    EXPECT_EQ(fast->dump(), full.dump()) << text;
  }
}

TEST(JsonFileTest, TheFastPathRefusesWhatTheFullParserMustJudge) {
  // One level past the limit: 65 nested arrays are refused, the 64 in the last check are still
  // taken.
  std::string tooDeep = std::string(65, '[') + std::string(65, ']');
  const std::string texts[] = {
      "{\"a\": 1 // a comment\n}", "{\"a\": 1,}", "[1e400]", "[1] [2]", "", tooDeep,
  };
  for (const std::string& text : texts) EXPECT_FALSE(engine::ParseStrictJson(text).has_value()) << text;
  EXPECT_TRUE(engine::ParseStrictJson(std::string(64, '[') + std::string(64, ']')).has_value());
}

}  // namespace
