// The outbox on SQLite: prepared statements, each write its own transaction.
#include "platform/sdk/detail/AnalyticsOutbox.h"

#include "platform/core/Log.h"
#include "platform/services/DeviceSync.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>

namespace engine {

namespace {

// Commits reach the log without a disk sync (NORMAL in WAL): an event is written on the game's
// thread, and a sync there would stall the frame by milliseconds. A killed game loses nothing;
// a power cut may lose the last few events, never the file.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, event TEXT NOT NULL);"
    // The layout's version. Writing it also starts the log here, on the worker that opens the
    // outbox: a log's first write syncs its header and the folder, which no frame should wait for.
    "PRAGMA user_version=1;";

// The log is kept when the game closes (closing would copy it into the file and sync both, a
// wait at the end of every run); one that earlier runs have grown past this is copied when the
// outbox opens, so it never reaches SQLite's own limit, whose copy would run in a frame.
constexpr std::uintmax_t kLongestKeptLog = 1 << 20;

void LogFailure(sqlite3* db, const char* what) {
  Log::Error(std::string("[Analytics] outbox: ") + what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

}  // namespace

AnalyticsOutbox::~AnalyticsOutbox() { Close(); }

bool AnalyticsOutbox::Open(const std::string& file, std::string& error) { return Connect(file, error, true); }

bool AnalyticsOutbox::OpenForReading(const std::string& file, std::string& error) {
  return Connect(file, error, false);
}

bool AnalyticsOutbox::Connect(const std::string& file, std::string& error, bool writer) {
  Close();
  // A new outbox holds nothing yet: it is made without waiting for the device, and synced
  // once the check has answered (SyncNewFiles).
  madeNew_ = writer && IsNewFile(file);
  if (sqlite3_open(file.c_str(), &db_) == SQLITE_OK && sqlite3_busy_timeout(db_, 200) == SQLITE_OK &&
      (!madeNew_ || sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) == SQLITE_OK) &&
      (!writer || sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK) &&
      sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
      sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK && Prepare()) {
    std::error_code ignored;
    if (writer && std::filesystem::file_size(file + "-wal", ignored) > kLongestKeptLog && !ignored) {
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    return true;
  }
  error = "cannot open " + file + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
  Close();
  return false;
}

bool AnalyticsOutbox::Prepare() {
  return sqlite3_prepare_v2(db_, "INSERT INTO outbox (event) VALUES (?1)", -1, &insert_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "SELECT id, event FROM outbox ORDER BY id LIMIT ?1", -1, &oldest_, nullptr) ==
             SQLITE_OK &&
         sqlite3_prepare_v2(db_, "DELETE FROM outbox WHERE id <= ?1", -1, &remove_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM outbox", -1, &count_, nullptr) == SQLITE_OK;
}

void AnalyticsOutbox::SyncNewFiles(const std::string& file) const {
  if (!madeNew_) return;
  // Nothing to tell on failure: the next checkpoint syncs them again.
  for (const std::string& path : {file + "-wal", file, FolderOf(file)}) {
    if (!SyncToDevice(path)) return;
  }
}

void AnalyticsOutbox::Close() {
  for (sqlite3_stmt** s : {&insert_, &oldest_, &remove_, &count_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void AnalyticsOutbox::Add(const std::string& event) {
  if (!insert_) return;
  sqlite3_bind_text(insert_, 1, event.data(), static_cast<int>(event.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(insert_) != SQLITE_DONE) LogFailure(db_, "an event could not be kept");
  sqlite3_reset(insert_);
}

size_t AnalyticsOutbox::Oldest(int count, std::vector<Row>& rows) {
  size_t taken = 0;
  if (!oldest_) return taken;
  sqlite3_bind_int(oldest_, 1, count);
  while (sqlite3_step(oldest_) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(oldest_, 1));
    if (taken == rows.size()) rows.emplace_back();
    rows[taken].id = sqlite3_column_int64(oldest_, 0);
    rows[taken].event.assign(text ? text : "");
    ++taken;
  }
  sqlite3_reset(oldest_);
  return taken;
}

void AnalyticsOutbox::RemoveThrough(int64_t lastId) {
  if (!remove_) return;
  sqlite3_bind_int64(remove_, 1, lastId);
  if (sqlite3_step(remove_) != SQLITE_DONE) LogFailure(db_, "sent events could not be removed");
  sqlite3_reset(remove_);
}

int64_t AnalyticsOutbox::Count() {
  if (!count_) return 0;
  int64_t count = sqlite3_step(count_) == SQLITE_ROW ? sqlite3_column_int64(count_, 0) : 0;
  sqlite3_reset(count_);
  return count;
}

}  // namespace engine
