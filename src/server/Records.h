// What the server stores: daily access reports and analytics events, each with the time the
// server received it, and what it answers with: the daily counts and the per-stage funnel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct AccessRecord {
  std::string cc;
  std::string platform;
  std::string packageName;
  std::string cuid;
  std::string idfv;
  std::optional<std::string> idfa;
  std::string accessType;
  int64_t receivedAt = 0;  // Unix seconds
};

struct EventRecord {
  std::string name;
  std::string userId;
  int64_t time = 0;          // when the game logged it, Unix seconds
  std::string params;        // the parameters as a JSON object
  std::optional<int> stage;  // the stage of a "Try" or "Clear"
  int64_t receivedAt = 0;
};

// What one accepted request adds; stored in one transaction.
struct WriteBatch {
  std::vector<AccessRecord> accesses;
  std::vector<EventRecord> events;
};

struct DayCounts {
  int64_t installs = 0;
  int64_t accesses = 0;
  int64_t devices = 0;
};

// One line of the daily counts: a UTC day, and the key of a breakdown ("" for the whole day).
struct DailyRow {
  std::string day;
  std::string key;
  DayCounts counts;
};

struct DailyStats {
  std::vector<DailyRow> totals;
  std::vector<DailyRow> byCountry;
  std::vector<DailyRow> byPlatform;
};

struct FunnelRow {
  int stage = 0;
  int64_t players = 0;
  int64_t tries = 0;
  int64_t clears = 0;
};

}  // namespace server
