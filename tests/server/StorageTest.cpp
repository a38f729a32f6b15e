// The storage suite, run against SQLite and against PostgreSQL (a throwaway cluster): what a
// batch writes comes back in the daily counts (per UTC day, country and platform) and in the
// per-stage funnel; null idfas and odd text are kept as they are.
#include "server/Storage.h"

#include "platform/services/TempFolder.h"
#include "server/support/PostgresCluster.h"

#include <gtest/gtest.h>

namespace {

using server::AccessRecord;
using server::EventRecord;

// Writes one fixed batch through the storage interface and compares the daily counts and the
// funnel with numbers worked out by hand. The same suite runs on each backend, which OpenStorage
// picks from the path or URL it is given. The counts are exact, so the storage must be empty at
// the start. Both times are noon UTC, far from the change of day.
constexpr int64_t kDay1 = 1798200000;  // 2026-12-25
constexpr int64_t kDay2 = kDay1 + 86400;

// Cuid and idfa are the same in all records, so devices can be told apart only by `idfv`.
AccessRecord Report(std::string cc, std::string platform, std::string idfv, std::string type, int64_t at) {
  return {std::move(cc),   std::move(platform), "com.snatchstreet.game", std::string(32, 'a'),
          std::move(idfv), std::nullopt,        std::move(type),         at};
}

EventRecord StageEvent(std::string name, std::string user, int stage) {
  // The quote and the SQL in the params must be taken as plain text, or the write could fail or
  // the table be lost. They hold no stage number either, so the funnel has to count by the
  // separate `stage` field.
  return {std::move(name), std::move(user), kDay1, R"({"Stage":"Stage x'; DROP TABLE events; --"})", stage, kDay1};
}

// A failed ASSERT here leaves only this function; the calling test goes on.
void CheckSuite(server::Storage& storage) {
  server::WriteBatch batch;
  batch.accesses = {Report("US", "android", "d1", "install", kDay1), Report("US", "android", "d1", "access", kDay1),
                    Report("DE", "ios", "d2", "install", kDay1), Report("DE", "ios", "d2", "access", kDay2)};
  // app_open has no stage and must not add a funnel row.
  batch.events = {StageEvent("Try", "u1", 1),   StageEvent("Try", "u1", 1),
                  StageEvent("Clear", "u1", 1), StageEvent("Try", "u2", 1),
                  StageEvent("Try", "u2", 2),   {"app_open", "u1", kDay1, "{}", std::nullopt, kDay1}};
  ASSERT_TRUE(storage.Write(batch));

  server::DailyStats stats = storage.ReadDailyStats();
  ASSERT_EQ(stats.totals.size(), 2u);
  EXPECT_EQ(stats.totals[0].day, "2026-12-25");
  // Day one holds installs from d1 and d2 and one access from d1. That makes 2 installs, 1 access
  // and 2 devices, as d1 counts once although it reported twice.
  EXPECT_EQ(stats.totals[0].counts.installs, 2);
  EXPECT_EQ(stats.totals[0].counts.accesses, 1);
  EXPECT_EQ(stats.totals[0].counts.devices, 2);
  EXPECT_EQ(stats.totals[1].day, "2026-12-26");
  EXPECT_EQ(stats.totals[1].counts.accesses, 1);
  // One row per day and country, by day and then by key: DE and US on the first day, DE on the
  // second. Platforms follow the same pattern with android, ios and ios.
  ASSERT_EQ(stats.byCountry.size(), 3u);
  EXPECT_EQ(stats.byCountry[0].key, "DE");
  EXPECT_EQ(stats.byCountry[1].key, "US");
  EXPECT_EQ(stats.byCountry[1].counts.accesses, 1);
  ASSERT_EQ(stats.byPlatform.size(), 3u);
  EXPECT_EQ(stats.byPlatform[0].key, "android");

  std::vector<server::FunnelRow> funnel = storage.ReadFunnel();
  ASSERT_EQ(funnel.size(), 2u);
  EXPECT_EQ(funnel[0].stage, 1);
  // Stage 1 has two tries by u1 and one by u2: 3 tries, but 2 players.
  EXPECT_EQ(funnel[0].players, 2);
  EXPECT_EQ(funnel[0].tries, 3);
  EXPECT_EQ(funnel[0].clears, 1);
  EXPECT_EQ(funnel[1].stage, 2);
  EXPECT_EQ(funnel[1].players, 1);
}

TEST(StorageTest, SqliteKeepsAndCountsWhatWasWritten) {
  testing_support::TempFolder folder;
  std::string error;
  auto storage = server::OpenStorage(folder.File("server.db"), error);
  ASSERT_TRUE(storage) << error;
  CheckSuite(*storage);
  // Reopened, the file still holds it all.
  storage.reset();
  // The first storage was released before this, so the rows can come only from the file.
  storage = server::OpenStorage(folder.File("server.db"), error);
  EXPECT_EQ(storage->ReadFunnel().size(), 2u);
}

TEST(StorageTest, PostgresqlKeepsAndCountsWhatWasWritten) {
  testing_support::PostgresCluster cluster;
  if (!cluster.IsRunning()) GTEST_SKIP() << "no PostgreSQL cluster: " << cluster.Problem();
  std::string error;
  auto storage = server::OpenStorage(cluster.Url(), error);
  ASSERT_TRUE(storage) << error;
  CheckSuite(*storage);
}

TEST(StorageTest, AnUnreachableDatabaseIsReported) {
  std::string error;
  EXPECT_FALSE(server::OpenStorage("postgresql://nobody@127.0.0.1:1/none", error));
  // Checked before the next call, which is handed the same `error` string.
  EXPECT_NE(error.find("cannot reach"), std::string::npos);
  // The parent folder does not exist, so opening must fail and not create it.
  EXPECT_FALSE(server::OpenStorage("/nonexistent-folder/server.db", error));
}

}  // namespace
