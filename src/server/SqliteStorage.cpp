// SQLite storage: prepared statements with bound values, one transaction per batch.
#include "server/SqliteStorage.h"

#include "platform/services/DeviceInfo.h"
#include "server/StorageSql.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace server {

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  // The -1 reads the SQL up to its terminating zero. On failure the pointer stays null, which
  // callers test before use.
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  return Statement(statement, sqlite3_finalize);
}

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once, which is needed because callers may bind
  // a temporary, such as the UTC date in InsertAccess.
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A value that may be absent: SQL NULL when it is.
template <typename T, typename Bind>
void BindOptional(sqlite3_stmt* s, int index, const std::optional<T>& value, Bind bind) {
  if (value) {
    bind(s, index, *value);
  } else {
    sqlite3_bind_null(s, index);
  }
}

bool InsertAccess(sqlite3_stmt* s, const AccessRecord& r) {
  // Reset makes the statement ready for another row but keeps the old bindings, so every parameter
  // is bound again, an absent idfa explicitly as NULL.
  sqlite3_reset(s);
  sqlite3_bind_int64(s, 1, r.receivedAt);
  BindText(s, 2, engine::DeviceInfo::UtcDateOf(r.receivedAt));
  BindText(s, 3, r.cc);
  BindText(s, 4, r.platform);
  BindText(s, 5, r.packageName);
  BindText(s, 6, r.cuid);
  BindText(s, 7, r.idfv);
  BindOptional(s, 8, r.idfa, BindText);
  BindText(s, 9, r.accessType);
  // An INSERT that returns no rows ends in SQLITE_DONE on success; anything else is a failure.
  return sqlite3_step(s) == SQLITE_DONE;
}

bool InsertEvent(sqlite3_stmt* s, const EventRecord& e) {
  sqlite3_reset(s);
  sqlite3_bind_int64(s, 1, e.receivedAt);
  BindText(s, 2, e.name);
  BindText(s, 3, e.userId);
  sqlite3_bind_int64(s, 4, e.time);
  BindText(s, 5, e.params);
  BindOptional(s, 6, e.stage, sqlite3_bind_int);
  return sqlite3_step(s) == SQLITE_DONE;
}

std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  // SQL NULL comes back as a null pointer, from which a std::string must not be built.
  return text ? text : "";
}

}  // namespace

SqliteStorage::~SqliteStorage() {
  // The thread is not joinable when Open failed before starting it.
  if (checkpointer_.joinable()) {
    {
      std::lock_guard lock(checkpointMutex_);
      // Set under the mutex so the change cannot slip between the thread's test of the flag and
      // its wait, which would lose the wake-up.
      stopping_ = true;
    }
    checkpointWake_.notify_one();
    checkpointer_.join();
  }
  // Closed only after the join, as the checkpoint thread uses this connection until it ends.
  if (checkpointDb_) sqlite3_close(checkpointDb_);
  // The last connection to close folds what is left of the log into the database.
  if (db_) sqlite3_close(db_);
}

std::unique_ptr<SqliteStorage> SqliteStorage::Open(const std::string& file, std::string& error) {
  std::unique_ptr<SqliteStorage> storage(new SqliteStorage());
  // SQLite normally hands out a handle even when opening fails, so the message can be read from it
  // and the destructor closes it.
  if (sqlite3_open(file.c_str(), &storage->db_) != SQLITE_OK) {
    error = "cannot open " + file + ": " + sqlite3_errmsg(storage->db_);
    return nullptr;
  }
  // Waits up to 5000 ms for a lock held by another connection before reporting busy.
  sqlite3_busy_timeout(storage->db_, 5000);
  // With automatic checkpoints off, commits on this connection no longer run them; the thread
  // started below does that work.
  if (!storage->Exec("PRAGMA journal_mode=WAL") || !storage->Exec("PRAGMA synchronous=FULL") ||
      !storage->Exec("PRAGMA wal_autocheckpoint=0") || !storage->Exec(sql::kCreateTables)) {
    error = "cannot prepare " + file + ": " + sqlite3_errmsg(storage->db_);
    return nullptr;
  }
  if (!storage->StartCheckpoints(file)) {
    error = "cannot open a second connection to " + file;
    return nullptr;
  }
  return storage;
}

bool SqliteStorage::StartCheckpoints(const std::string& file) {
  if (sqlite3_open(file.c_str(), &checkpointDb_) != SQLITE_OK) return false;
  sqlite3_busy_timeout(checkpointDb_, 5000);
  // Started last, once its connection is open, because the loop uses it without a check.
  checkpointer_ = std::thread([this] { RunCheckpoints(); });
  return true;
}

void SqliteStorage::RunCheckpoints() {
  constexpr auto kInterval = std::chrono::milliseconds(250);
  std::unique_lock lock(checkpointMutex_);
  while (!stopping_) {
    // The wait releases the mutex and ends after 250 ms or on stop. A stop during the wait still
    // gets one last checkpoint before the loop ends.
    checkpointWake_.wait_for(lock, kInterval, [this] { return stopping_; });
    // A passive checkpoint copies what it can without waiting for readers or writers. The result
    // is ignored because the next round takes up whatever remains.
    sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
}

bool SqliteStorage::Exec(const char* sql) {
  char* message = nullptr;
  int result = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  // SQLite may leave the message null, hence the fallback to the code's general text; freeing null
  // does nothing.
  if (result != SQLITE_OK) std::fprintf(stderr, "[server] SQLite: %s\n", message ? message : sqlite3_errstr(result));
  sqlite3_free(message);
  return result == SQLITE_OK;
}

bool SqliteStorage::Write(const WriteBatch& batch) {
  std::lock_guard lock(mutex_);
  // IMMEDIATE takes the write lock at the start, so a conflict with another writer shows up here,
  // before any insert.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  if (!Insert(batch)) {
    // Logged before ROLLBACK, which would replace the connection's error message.
    std::fprintf(stderr, "[server] SQLite: a write failed: %s\n", sqlite3_errmsg(db_));
    Exec("ROLLBACK");
    return false;
  }
  return Exec("COMMIT");
}

bool SqliteStorage::Insert(const WriteBatch& batch) {
  // Both statements are prepared once per batch and reused for its rows. They are finalised when
  // this method returns, before Write commits or rolls back.
  Statement access = Prepare(db_, sql::kInsertAccess);
  Statement event = Prepare(db_, sql::kInsertEvent);
  if (!access || !event) return false;
  for (const AccessRecord& r : batch.accesses) {
    if (!InsertAccess(access.get(), r)) return false;
  }
  for (const EventRecord& e : batch.events) {
    if (!InsertEvent(event.get(), e)) return false;
  }
  return true;
}

std::vector<DailyRow> SqliteStorage::ReadDaily(const char* sql) {
  std::vector<DailyRow> rows;
  Statement s = Prepare(db_, sql);
  // A statement that failed to prepare gives no rows, and an error while stepping ends the list
  // early. The caller must hold mutex_.
  while (s && sqlite3_step(s.get()) == SQLITE_ROW) {
    rows.push_back(
        {ColumnText(s.get(), 0),
         ColumnText(s.get(), 1),
         {sqlite3_column_int64(s.get(), 2), sqlite3_column_int64(s.get(), 3), sqlite3_column_int64(s.get(), 4)}});
  }
  return rows;
}

DailyStats SqliteStorage::ReadDailyStats() {
  std::lock_guard lock(mutex_);
  // The lock covers all three queries, so no batch from Write can fall between them.
  return {ReadDaily(sql::kDailyTotals), ReadDaily(sql::kDailyByCountry), ReadDaily(sql::kDailyByPlatform)};
}

std::vector<FunnelRow> SqliteStorage::ReadFunnel() {
  std::lock_guard lock(mutex_);
  std::vector<FunnelRow> rows;
  Statement s = Prepare(db_, sql::kFunnel);
  while (s && sqlite3_step(s.get()) == SQLITE_ROW) {
    rows.push_back({sqlite3_column_int(s.get(), 0), sqlite3_column_int64(s.get(), 1), sqlite3_column_int64(s.get(), 2),
                    sqlite3_column_int64(s.get(), 3)});
  }
  return rows;
}

}  // namespace server
