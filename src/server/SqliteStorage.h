// The server's default storage: one SQLite file in WAL mode with full synchronisation, so a
// write that returned true is on disk. One connection behind a lock; writes come in batches from
// the group committer, so the lock is held once per commit, not once per request. The log is
// folded back into the database by a thread of its own (passive checkpoints, a few times a
// second), so no commit waits for a checkpoint's copy and sync.
#pragma once

#include "server/Storage.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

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
  bool StartCheckpoints(const std::string& file);
  void RunCheckpoints();

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  // The checkpoint thread's own connection and its stop signal.
  sqlite3* checkpointDb_ = nullptr;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool stopping_ = false;
  std::thread checkpointer_;
};

}  // namespace server
