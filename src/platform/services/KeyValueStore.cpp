// The key-value store on SQLite: open (or move a broken file aside), the cache, and the
// per-frame transaction.
#include "platform/services/KeyValueStore.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include <sqlite3.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/DataDirectory.h"

namespace engine {

static_assert(sizeof(int) == 4, "the store keeps 32-bit integers");

namespace {

constexpr const char* kTag = "[KeyValueStore] ";
// Another process holding the file (a second copy of the game) may keep a write waiting this
// long at most; the frame never waits longer.
constexpr int kBusyTimeoutMs = 100;

int Length(std::string_view text) { return static_cast<int>(text.size()); }

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  int bytes = sqlite3_column_bytes(statement, column);
  return text ? std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)) : std::string_view();
}

// Runs a statement that takes no values and returns at most one row we care about; gives the
// first column of the first row (empty when there is none). The result is SQLITE_OK or the
// failure's code.
int RunOnce(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW && firstValue) *firstValue = std::string(ColumnText(statement, 0));
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Another process holds the file: it is in use, not broken.
bool IsHeldElsewhere(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void RenameIfPresent(const std::string& from, const std::string& to) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(from, error))) return;
  std::filesystem::rename(from, to, error);
  if (error) Log::Error(std::string(kTag) + "cannot move " + from + " aside: " + error.message());
}

}  // namespace

KeyValueStore::KeyValueStore() : KeyValueStore(DataDirectory::Get() + "/progress.db") {}

KeyValueStore::KeyValueStore(std::string file) : file_(std::move(file)) { Open(); }

KeyValueStore::~KeyValueStore() {
  Commit();
  Close();
}

KeyValueStore& KeyValueStore::Current() { return Engine::Current().System<KeyValueStore>(); }

// ---------------------------------------------------------------------------------------------
// Reads, from the cache

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

// ---------------------------------------------------------------------------------------------
// Writes: the cache at once, the file in this frame's transaction

void KeyValueStore::SetInt(std::string_view key, int value) { Write(key, Value(value)); }

void KeyValueStore::SetString(std::string_view key, std::string_view value) { Write(key, Value(std::string(value))); }

void KeyValueStore::Write(std::string_view key, const Value& value) {
  auto it = cache_.find(key);
  if (it != cache_.end() && it->second == value) return;  // the game saves every key on each change
  if (it == cache_.end()) {
    cache_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  if (!db_ || !BeginIfNeeded()) return;
  sqlite3_bind_text(upsert_, 1, key.data(), Length(key), SQLITE_STATIC);
  if (const int* number = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert_, 2, *number);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(upsert_, 2, text.data(), Length(text), SQLITE_STATIC);
  }
  Run(upsert_, key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = cache_.find(key);
  if (it == cache_.end()) return;
  cache_.erase(it);
  if (!db_ || !BeginIfNeeded()) return;
  sqlite3_bind_text(deleteOne_, 1, key.data(), Length(key), SQLITE_STATIC);
  Run(deleteOne_, key);
}

void KeyValueStore::DeleteAll() {
  cache_.clear();
  if (!db_ || !BeginIfNeeded()) return;
  Run(deleteAll_, "every key");
}

void KeyValueStore::Commit() {
  if (!db_ || sqlite3_get_autocommit(db_)) return;
  // A busy file keeps the transaction open; the next frame's commit tries again.
  Run(commit_, "the frame's changes");
}

bool KeyValueStore::BeginIfNeeded() {
  if (!sqlite3_get_autocommit(db_)) return true;
  return Run(begin_, "a transaction");
}

bool KeyValueStore::Run(sqlite3_stmt* statement, std::string_view what) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) {
    writeErrorLogged_ = false;
    return true;
  }
  if (!writeErrorLogged_) {
    Log::Error(std::string(kTag) + "cannot write " + std::string(what) + " to " + file_ + ": " + sqlite3_errmsg(db_));
    writeErrorLogged_ = true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Opening

void KeyValueStore::Open() {
  int rc = TryOpen();
  if (rc == SQLITE_OK) return;
  Close();
  cache_.clear();
  if (IsHeldElsewhere(rc)) {
    // Moving it aside would throw away the other copy's progress.
    Log::Error(std::string(kTag) + file_ +
               " is held by another copy of the game; progress is kept in memory for this run only");
    return;
  }
  Log::Error(std::string(kTag) + file_ + " is corrupt or unreadable; it is moved to " + file_ +
             ".corrupt and a new store is started");
  MoveAside();
  if (TryOpen() == SQLITE_OK) return;
  Log::Error(std::string(kTag) + "cannot create " + file_ + "; progress is kept in memory for this run only");
  Close();
  cache_.clear();
}

int KeyValueStore::TryOpen() {
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return rc;
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  std::string mode;
  if ((rc = RunOnce(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return rc;
  if (mode != "wal") Log::Warning(std::string(kTag) + file_ + " runs in journal mode '" + mode + "', not WAL");
  // FULL: each frame's commit is synced to the log file before COMMIT returns, so it is on
  // disk even if the device loses power (a fraction of a millisecond per saving frame).
  // NORMAL would only survive a killed process, and would leave the sync of a thousand log
  // pages to one checkpoint that stalls a frame for many milliseconds.
  if ((rc = RunOnce(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return rc;
  std::string check;
  if ((rc = RunOnce(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return rc;
  if (check != "ok") return SQLITE_CORRUPT;
  if ((rc = RunOnce(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value)")) != SQLITE_OK) {
    return rc;
  }
  if ((rc = Load()) != SQLITE_OK) return rc;
  return Prepare() ? SQLITE_OK : SQLITE_ERROR;
}

int KeyValueStore::Load() {
  sqlite3_stmt* select = nullptr;
  int prepared = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &select, nullptr);
  if (prepared != SQLITE_OK) return prepared;
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    std::string key(ColumnText(select, 0));
    switch (sqlite3_column_type(select, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 number = sqlite3_column_int64(select, 1);
        if (number >= INT32_MIN && number <= INT32_MAX) {
          cache_[key] = static_cast<int>(number);
        } else {
          Log::Warning(std::string(kTag) + "'" + key + "' holds a number out of range; it reads as absent");
        }
        break;
      }
      case SQLITE_TEXT:
        cache_[key] = std::string(ColumnText(select, 1));
        break;
      default:
        Log::Warning(std::string(kTag) + "'" + key + "' holds neither a number nor a text; it reads as absent");
        break;
    }
  }
  sqlite3_finalize(select);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool KeyValueStore::Prepare() {
  auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) == SQLITE_OK;
  };
  return prepare("BEGIN", &begin_) && prepare("COMMIT", &commit_) &&
         prepare("INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                 &upsert_) &&
         prepare("DELETE FROM kv WHERE key = ?1", &deleteOne_) && prepare("DELETE FROM kv", &deleteAll_);
}

void KeyValueStore::Close() {
  for (sqlite3_stmt** statement : {&begin_, &commit_, &upsert_, &deleteOne_, &deleteAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void KeyValueStore::MoveAside() {
  RenameIfPresent(file_, file_ + ".corrupt");
  RenameIfPresent(file_ + "-wal", file_ + "-wal.corrupt");
  std::error_code error;
  std::filesystem::remove(file_ + "-shm", error);
}

}  // namespace engine
