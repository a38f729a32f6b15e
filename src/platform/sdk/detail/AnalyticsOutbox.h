// The analytics service's durable outbox: events waiting to be sent, one JSON object a row, in
// SQLite ("analytics-outbox.db" in the data folder, WAL). Events survive a closed or killed game
// (a power cut may take the last few) and leave only once the server has accepted them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class AnalyticsOutbox {
 public:
  struct Row {
    int64_t id = 0;
    std::string event;  // one event as a JSON object
  };

  AnalyticsOutbox() = default;
  ~AnalyticsOutbox();
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  // Opens (or makes) the outbox file; false, with `error` set, when it cannot be used. Logs
  // nothing: it runs on the analytics worker thread.
  bool Open(const std::string& file, std::string& error);
  // A second connection to an outbox Open has made, for reading: it writes nothing.
  bool OpenForReading(const std::string& file, std::string& error);
  // Syncs the outbox file, its log and the folder when Open made them (off the game's thread,
  // not waited for).
  void SyncNewFiles(const std::string& file) const;
  void Add(const std::string& event);
  // The oldest `count` rows, oldest first, into the first places of `rows` (which is never
  // shortened, so its rows keep their storage); how many were read.
  size_t Oldest(int count, std::vector<Row>& rows);
  // Removes every row up to and including `lastId` (a batch the server took).
  void RemoveThrough(int64_t lastId);
  int64_t Count();

 private:
  bool Connect(const std::string& file, std::string& error, bool writer);
  bool Prepare();
  void Close();

  sqlite3* db_ = nullptr;
  bool madeNew_ = false;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* oldest_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
};

}  // namespace engine
