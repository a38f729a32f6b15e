// The autoplay bot playing whole stages headless: a good player finishes and its record is
// what its trace says, the same seed plays the same run, and a stage that cannot be survived is
// reported as a death, not hidden.
#include "game/bot/BotRun.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Plays stages through game::BotRun::Play and checks the record that comes back. Request fills in
// the stage, the policy and the asset folder; a test may then add a trace file to compare with the
// record, or a prepare callback that changes the stage object. The policy name must be one that
// ByName knows, because its result is dereferenced directly.
game::BotRunRequest Request(int stage, const char* policy) {
  game::BotRunRequest request;
  request.stage = stage;
  request.policy = *game::BotPolicy::ByName(policy);
  request.assets = SS_ASSETS_DIR;
  return request;
}

// Counts lines, not occurrences: a line holding the part twice adds one. A file that cannot be
// opened gives 0. The part must match the trace's spacing, with a blank after each colon.
int CountLines(const std::string& file, const std::string& part) {
  std::ifstream in(file);
  int count = 0;
  for (std::string line; std::getline(in, line);) count += line.find(part) != std::string::npos ? 1 : 0;
  return count;
}

TEST(BotRunTest, TheBestPolicyFinishesAStageAndItsRecordIsWhatItsTraceSays) {
  // The process id keeps test processes running at the same time from writing to one file.
  const fs::path trace = fs::temp_directory_path() / ("snatch-bot-test-" + std::to_string(::getpid()) + ".jsonl");
  game::BotRunRequest request = Request(3, "best");
  request.trace = trace.string();
  game::BotRunRecord record = game::BotRun::Play(request);
  EXPECT_TRUE(record.finished);
  EXPECT_FALSE(record.died);
  EXPECT_EQ(record.errors, 0);
  EXPECT_GT(record.thefts, 5);
  EXPECT_GT(record.sales, 0) << "stage 3 has the market";
  EXPECT_GT(record.income, 0.0f);
  EXPECT_EQ(record.thefts, CountLines(trace.string(), "\"event\": \"theft\""));
  EXPECT_EQ(record.sales, CountLines(trace.string(), "\"event\": \"sale\""));
  EXPECT_EQ(record.botSteps, CountLines(trace.string(), "\"event\": \"bot\""));
  EXPECT_GT(CountLines(trace.string(), "\"why\": \"take\""), 0) << "the bot says what it goes for";
  EXPECT_EQ(CountLines(trace.string(), "\"event\": \"cleared\""), 1);
  fs::remove(trace);
}

TEST(BotRunTest, TheSameSeedPlaysTheSameRunAndACarelessPlayerEarnsLess) {
  game::BotRunRecord first = game::BotRun::Play(Request(12, "casual"));
  game::BotRunRecord again = game::BotRun::Play(Request(12, "casual"));
  // The comparisons are exact, even for income and time: a repeated run may not drift by a
  // rounding error.
  EXPECT_EQ(first.thefts, again.thefts);
  EXPECT_EQ(first.income, again.income);
  EXPECT_EQ(first.time, again.time);
  EXPECT_EQ(first.peakStars, again.peakStars);
  // Same stage as above, so the policy is the only thing that differs in the request.
  game::BotRunRecord best = game::BotRun::Play(Request(12, "best"));
  EXPECT_GT(best.income, first.income);
}

// An obstacle wall across the whole street before the first good: nothing carried, no way by.
TEST(BotRunTest, AStageThatCannotBeSurvivedIsReportedAsADeath) {
  game::BotRunRequest request = Request(1, "best");
  request.prepare = [](engine::GameObject& stage) {
    // Switches off the stage's own content, so there is nothing to steal on the way to the wall.
    if (engine::Transform* content = stage.transform().Find("Content")) content->gameObject().SetActive(false);
    const auto* obstacle = engine::Resources::Get<engine::Prefab>("Prefabs/Street/Obstacle");
    // Seven obstacles, at x = -24, -16, -8, 0, 8, 16 and 24. Multiples of 8 are exact in a float,
    // so the last one at 24 is not lost to rounding.
    for (float x = -24.0f; x <= 24.0f; x += 8.0f) {
      engine::GameObject* wall = obstacle->Instantiate(&stage.transform());
      wall->transform().SetPosition({x, 7.0f, 30.0f});
    }
  };
  game::BotRunRecord record = game::BotRun::Play(request);
  EXPECT_TRUE(record.died);
  EXPECT_FALSE(record.finished);
  // One hit out of seven obstacles: the first already ends the run.
  EXPECT_EQ(record.obstacleHits, 1);
  EXPECT_EQ(record.thefts, 0);
}

}  // namespace
