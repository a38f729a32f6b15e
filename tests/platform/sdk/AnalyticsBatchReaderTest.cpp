// The batch reader reads on its own thread while the game keeps logging events: every event
// reaches exactly one batch, in the order it was kept, however a read and an event interleave.
#include "platform/sdk/detail/AnalyticsBatchReader.h"

#include "platform/services/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using engine::AnalyticsBatchReader;
using engine::AnalyticsOutbox;

// The numbers of a batch's events, checking its shape on the way.
std::vector<int> EventsOf(const AnalyticsBatchReader::Batch& batch) {
  nlohmann::json body = nlohmann::json::parse(batch.body);
  std::vector<int> numbers;
  for (const auto& event : body.at("events")) numbers.push_back(event.at("n").get<int>());
  EXPECT_EQ(numbers.size(), batch.count);
  return numbers;
}

TEST(AnalyticsBatchReaderTest, EventsKeptWhileABatchIsReadAreNeitherLostNorSentTwice) {
  testing_support::TempFolder folder;
  std::string file = folder.File("analytics-outbox.db");
  std::string error;
  AnalyticsOutbox game;  // the game's thread's connection
  AnalyticsBatchReader reader;
  ASSERT_TRUE(game.Open(file, error)) << error;
  ASSERT_TRUE(reader.Open(file, error)) << error;

  constexpr int kMaxEvents = 7;
  int kept = 0;
  auto keep = [&](int count) {
    for (int i = 0; i < count; ++i) game.Add("{\"n\": " + std::to_string(kept++) + "}");
  };
  std::vector<int> sent;
  // Each round: events before the read, more while it runs, then the server takes the batch.
  for (int round = 0; round < 60; ++round) {
    keep(round % 9);
    reader.Read(kMaxEvents);
    keep(round % 4);
    reader.Wait();
    const AnalyticsBatchReader::Batch& batch = reader.Result();
    ASSERT_LE(batch.count, static_cast<size_t>(kMaxEvents));
    for (int n : EventsOf(batch)) sent.push_back(n);
    if (batch.count) game.RemoveThrough(batch.lastId);
  }
  // What is left goes out in full batches, then the outbox reads empty.
  for (;;) {
    reader.Read(kMaxEvents);
    reader.Wait();
    if (reader.Result().count == 0) break;
    for (int n : EventsOf(reader.Result())) sent.push_back(n);
    game.RemoveThrough(reader.Result().lastId);
  }

  std::vector<int> expected;
  for (int n = 0; n < kept; ++n) expected.push_back(n);
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(game.Count(), 0);
  EXPECT_EQ(reader.Result().body, R"({"events": []})");
}

}  // namespace
