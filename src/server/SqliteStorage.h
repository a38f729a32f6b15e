// The server's default storage: one SQLite file in WAL mode with full synchronisation, so a
// write that returned true is on disk. One connection behind a lock; writes come in batches from
// the group committer, so the lock is held once per commit, not once per request.
#pragma once

#include <mutex>
#include <string>

#include "server/Storage.h"

struct sqlite3;

namespace server {

class SqliteStorage : public Storage {
 public:
  ~SqliteStorage() override;
  // None, with `error` set, when the file cannot be opened or its tables made.
  static std::unique_ptr<SqliteStorage> Open(const std::string& file, std::string& error);

  bool Write(const WriteBatch& batch) override;
  DailyStats ReadDailyStats() override;
  std::vector<FunnelRow> ReadFunnel() override;

 private:
  SqliteStorage() = default;
  bool Exec(const char* sql);
  bool Insert(const WriteBatch& batch);
  std::vector<DailyRow> ReadDaily(const char* sql);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace server
