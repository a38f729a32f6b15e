// Stage verification as a level operation: the stage lists it reads, and writing the expected
// values back, which changes those four values of the stage file and nothing else, the same
// way every time for the same seeds.
#include "StageVerify.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks the parsing of stage lists, the write-back after a real bot run, and the refusal of a
// file without a balance helper. The write test works on a temporary copy of the assets, so the
// game's own stage files stay untouched. It parses the stage before and after a verification and
// compares the JSON, then verifies again and compares the raw text. Files are read in binary mode,
// so these comparisons see the bytes as they lie on disk.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A copy of the game's assets to write into, removed afterwards.
class AssetsCopy {
 public:
  // The process id keeps test processes that run at the same time apart. A folder left by an
  // earlier process with the same id is removed first, because the copy does not overwrite
  // existing files and would throw on them.
  AssetsCopy() : root_(fs::temp_directory_path() / ("snatch-verify-test-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::copy(SS_DEFAULT_ASSETS_DIR, root_, fs::copy_options::recursive);
  }
  // The error_code overload reports a failed removal instead of throwing, since an exception
  // leaving a destructor would end the whole test program.
  ~AssetsCopy() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // A second object with the same root would delete the folder while the first still uses it.
  AssetsCopy(const AssetsCopy&) = delete;
  AssetsCopy& operator=(const AssetsCopy&) = delete;
  const fs::path& Root() const { return root_; }

 private:
  fs::path root_;
};

TEST(StageVerifyTest, StageListsAreRangesAndSingleStagesSeparatedByCommas) {
  struct Case {
    const char* text;
    std::vector<int> stages;
    bool ok;
  };
  const Case cases[] = {{"4", {4}, true},   {"1-3,9", {1, 2, 3, 9}, true},
                        {"2-2", {2}, true}, {"", {}, false},
                        {"0", {}, false},   {"5-2", {}, false},
                        {"3-", {}, false},  {"a", {}, false},
                        {"1,,2", {}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<int> stages;
    EXPECT_EQ(level::ParseStageList(c.text, stages), c.ok);
    // For a rejected text only the return value is checked; what the vector then holds is left
    // open.
    if (c.ok) {
      EXPECT_EQ(stages, c.stages);
    }
  }
  std::vector<int> all;
  ASSERT_TRUE(level::ParseStageList("1-30", all));
  EXPECT_EQ(all.size(), 30u);
}

TEST(StageVerifyTest, WritingStoresOnlyTheFourExpectedValuesAndTheSameSeedsWriteTheSameFile) {
  AssetsCopy assets;
  const fs::path stage = assets.Root() / "Stage" / "2.json";
  const nlohmann::json before = nlohmann::json::parse(Read(stage));
  level::VerifyRequest request;
  request.stages = {2};
  request.policies = {"best"};
  request.seeds = 1;
  request.write = true;
  request.assets = assets.Root().string();
  request.ramp = SS_STAGE_RAMP_FILE;
  std::FILE* quiet = std::fopen("/dev/null", "w");
  level::VerifyResult first = level::Verify(request, quiet);
  ASSERT_TRUE(first.ok);
  ASSERT_EQ(first.rows.size(), 1u);
  const std::string written = Read(stage);
  nlohmann::json after = nlohmann::json::parse(written);

  nlohmann::json& helper = after["components"][1];
  ASSERT_EQ(helper["type"], "StageHelper");
  EXPECT_NEAR(helper["expectedMoney"].get<double>(), first.rows[0].income, 0.05);
  EXPECT_NEAR(helper["expectedTime"].get<double>(), first.rows[0].time, 0.05);
  EXPECT_NEAR(helper["expectedStar"].get<double>(), first.rows[0].peakStars, 0.05);
  EXPECT_TRUE(helper["expectedMoneyGrade"].is_string());
  // The four keys are erased on both sides, so it does not matter whether the stage had them
  // before; erasing a missing key does nothing.
  for (const char* key : {"expectedTime", "expectedMoney", "expectedMoneyGrade", "expectedStar"}) helper.erase(key);
  nlohmann::json unwritten = before;
  for (const char* key : {"expectedTime", "expectedMoney", "expectedMoneyGrade", "expectedStar"}) {
    unwritten["components"][1].erase(key);
  }
  EXPECT_EQ(after, unwritten) << "nothing else in the stage changed";

  // The second run starts from the file the first one wrote, so equal text also shows that stored
  // values do not influence the next result.
  level::VerifyResult second = level::Verify(request, quiet);
  std::fclose(quiet);
  ASSERT_TRUE(second.ok);
  EXPECT_EQ(Read(stage), written) << "the same seeds write the same values";
}

TEST(StageVerifyTest, AFileWithoutABalanceHelperIsReportedAndLeftAsItWas) {
  const fs::path file = fs::temp_directory_path() / ("snatch-verify-plain-" + std::to_string(::getpid()) + ".json");
  const std::string text = "{\"name\": \"Plain\", \"components\": [{\"type\": \"PathCreator\"}]}\n";
  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // WriteExpected opens the file.
  std::ofstream(file, std::ios::binary) << text;
  std::string error;
  EXPECT_FALSE(level::WriteExpected(file.string(), {1.0, 2.0, "Nothing", 3.0}, error));
  EXPECT_NE(error.find("no balance helper"), std::string::npos) << error;
  EXPECT_EQ(Read(file), text);
  fs::remove(file);
}

}  // namespace
