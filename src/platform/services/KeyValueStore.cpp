// The key-value store on SQLite: opening (and telling a damaged file from one that cannot be
// reached), the folder lock, the cache, and the per-frame transaction.
#include "platform/services/KeyValueStore.h"

#include "platform/core/Log.h"
#include "platform/core/Systems.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/DeviceSync.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

namespace engine {

static_assert(sizeof(int) == 4, "the store keeps 32-bit integers");

namespace {

constexpr const char* kTag = "[KeyValueStore] ";
// Another process holding the file may keep a write waiting this long at most (on the
// writer thread; the frame never waits).
constexpr int kBusyTimeoutMs = 100;
// While the file cannot be opened, opening is tried again after this many commits that have
// something to write (a few seconds of play).
constexpr int kCommitsPerReopen = 120;
// Earlier damaged files are kept: "progress.db.corrupt", then "progress.db.corrupt-2", ...
constexpr int kMostSetAside = 100;

int Length(std::string_view text) { return static_cast<int>(text.size()); }

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  int bytes = sqlite3_column_bytes(statement, column);
  return text ? std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)) : std::string_view();
}

// Runs a statement that takes no values; gives the first column of the first row (empty when
// there is none). The result is SQLITE_OK or the failure's code.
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

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Another process holds the file: it is in use, not broken.
bool IsHeldElsewhere(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A second opinion before a file is set aside: SQLite's full integrity check on a fresh
// read-only connection, which a passing I/O error cannot fake into damage.
bool FailsIntegrityCheck(const std::string& file) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string result;
  if (rc == SQLITE_OK) rc = RunOnce(db, "PRAGMA integrity_check", &result);
  sqlite3_close(db);
  return IsDamage(rc) || (rc == SQLITE_OK && result != "ok");
}

bool Exists(const std::string& file) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(file, error));
}

void RenameIfPresent(const std::string& from, const std::string& to) {
  if (!Exists(from)) return;
  std::error_code error;
  std::filesystem::rename(from, to, error);
  if (error) Log::Error(std::string(kTag) + "cannot move " + from + " aside: " + error.message());
}

}  // namespace

KeyValueStore::KeyValueStore() : KeyValueStore(DataDirectory::Get() + "/progress.db") {}

KeyValueStore::KeyValueStore(std::string file) : file_(std::move(file)) { Open(); }

KeyValueStore::~KeyValueStore() {
  Flush();
  Close();
  if (lockFd_ >= 0) close(lockFd_);
}

KeyValueStore& KeyValueStore::Current() { return Systems::Current().Get<KeyValueStore>(); }

// ---------------------------------------------------------------------------------------------
// Reads, from the cache

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const { return FindInt(key).value_or(defaultValue); }

std::optional<int> KeyValueStore::FindInt(std::string_view key) const {
  auto it = cache_.find(key);
  if (it == cache_.end() || !it->second) return std::nullopt;
  const int* value = std::get_if<int>(&*it->second);
  return value ? std::optional<int>(*value) : std::nullopt;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = cache_.find(key);
  if (it != cache_.end() && it->second) {
    if (const std::string* value = std::get_if<std::string>(&*it->second)) return *value;
  }
  return std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  auto it = cache_.find(key);
  return it != cache_.end() && it->second;
}

void KeyValueStore::Expect(std::span<const std::string_view> keys) {
  for (std::string_view key : keys) {
    if (cache_.find(key) == cache_.end()) cache_.emplace(std::string(key), std::nullopt);
    pending_.Prepare(key);
  }
}

// ---------------------------------------------------------------------------------------------
// Writes: the cache at once, the file by the writer after the frame

void KeyValueStore::SetInt(std::string_view key, int value) { Change(key, Value(value)); }

void KeyValueStore::SetString(std::string_view key, std::string_view value) { Change(key, Value(std::string(value))); }

void KeyValueStore::DeleteKey(std::string_view key) {
  if (HasKey(key)) Change(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
  cache_.clear();
  pending_.Settle();
  pending_.clearAll = true;
}

void KeyValueStore::Change(std::string_view key, std::optional<Value> value) {
  auto it = cache_.find(key);
  if (value) {
    // The game saves every key on each change; only real changes go to the disk. A change
    // that failed to reach it stays with the writer until it does.
    if (it != cache_.end() && it->second == value) return;
    if (it == cache_.end()) {
      cache_.emplace(std::string(key), *value);
    } else {
      it->second = *value;
    }
  } else if (it != cache_.end()) {
    cache_.erase(it);
  }
  pending_.Put(key, std::move(value));
}

std::map<std::string, KeyValueStore::Batch::Change, std::less<>>::iterator KeyValueStore::Batch::Prepare(
    std::string_view key) {
  auto it = changes.find(key);
  return it != changes.end() ? it : changes.emplace(std::string(key), Change{}).first;
}

void KeyValueStore::Batch::Put(std::string_view key, std::optional<Value> value) {
  auto it = Prepare(key);
  it->second.value = std::move(value);
  if (!it->second.waiting) ++waiting;
  it->second.waiting = true;
}

void KeyValueStore::Batch::Settle() {
  for (auto& [key, change] : changes) change.waiting = false;
  waiting = 0;
  clearAll = false;
}

void KeyValueStore::Commit() {
  if (pending_.Empty()) return;
  if (!db_) {
    if (!reopenLater_) pending_.Settle();  // memory only: nothing will ever be written
    if (!reopenLater_ || ++commitsSinceReopen_ < kCommitsPerReopen) return;
    commitsSinceReopen_ = 0;
    sqlite3* db = nullptr;
    std::string error;
    if (TryOpen(db, false, error) != OpenResult::OK) return;
    Log::Info(std::string(kTag) + file_ + " can be opened again; progress is saved from now on");
    Use(db);
  }
  if (int rc = WritePending(); rc != SQLITE_OK) {
    // The changes stay pending and go with the next commit.
    TellFailure(rc);
    return;
  }
  pending_.Settle();
  if (failing_) Log::Info(std::string(kTag) + "saving to " + file_ + " works again");
  failing_ = false;
  syncer_->Committed();
  if (std::string error = syncer_->TakeError(); !error.empty()) Log::Error(std::string(kTag) + error);
}

void KeyValueStore::Flush() {
  Commit();
  if (syncer_) syncer_->WaitForSync();
}

std::string KeyValueStore::TakeNotice() { return std::exchange(notice_, std::string()); }

int KeyValueStore::WritePending() {
  auto fail = [this](int rc) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  };
  int rc = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if (pending_.clearAll && (rc = sqlite3_exec(db_, "DELETE FROM kv", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return fail(rc);
  }
  for (const auto& [key, change] : pending_.changes) {
    if (!change.waiting) continue;
    const std::optional<Value>& value = change.value;
    sqlite3_stmt* statement = value ? upsert_ : deleteOne_;
    sqlite3_bind_text(statement, 1, key.data(), Length(key), SQLITE_STATIC);
    if (value) {
      if (const int* number = std::get_if<int>(&*value)) {
        sqlite3_bind_int(statement, 2, *number);
      } else {
        const std::string& text = std::get<std::string>(*value);
        sqlite3_bind_text(statement, 2, text.data(), Length(text), SQLITE_STATIC);
      }
    }
    rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) return fail(rc);
  }
  if ((rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  return SQLITE_OK;
}

void KeyValueStore::TellFailure(int rc) {
  if (failing_) return;
  failing_ = true;
  // The code's own text: the connection's message is the rollback's by now.
  std::string why = sqlite3_errstr(rc);
  Log::Error(std::string(kTag) + "cannot save to " + file_ + ": " + why +
             "; progress is kept in memory and written again at the next change");
  notice_ = "the disk refused the save (" + why + ")";
}

// ---------------------------------------------------------------------------------------------
// Opening

void KeyValueStore::Open() {
  if (!LockFolder()) {
    LoadReadOnly();
    NoticeInMemory(file_ + " is held by another copy of the game; progress is kept in memory for this run only",
                   "another copy of the game uses the same data folder");
    return;
  }
  sqlite3* db = nullptr;
  std::string error;
  OpenResult result = TryOpen(db, true, error);
  if (result == OpenResult::CORRUPT || result == OpenResult::FOREIGN) {
    std::string aside = file_ + ".corrupt";
    for (int k = 2; Exists(aside) && k <= kMostSetAside; ++k) aside = file_ + ".corrupt-" + std::to_string(k);
    Log::Error(std::string(kTag) + file_ +
               (result == OpenResult::CORRUPT ? " is damaged (" : " is not this game's store (") + error +
               "); it is moved to " + aside + " and a new store is started");
    RenameIfPresent(file_, aside);
    RenameIfPresent(file_ + "-wal", aside + "-wal");
    std::error_code ignored;
    std::filesystem::remove(file_ + "-shm", ignored);
    cache_.clear();
    result = TryOpen(db, true, error);
  }
  if (result == OpenResult::OK) {
    Use(db);
    return;
  }
  if (result == OpenResult::HELD) {
    LoadReadOnly();
    NoticeInMemory(file_ + " is held by another program; progress is kept in memory for this run only",
                   "another program holds the save file");
    return;
  }
  // Full disk, permissions, a read-only or missing folder: the file is kept as it is. What it
  // holds still counts when it can be read; writing is tried again later unless that would
  // put this run's values over progress that could not even be read.
  bool existed = Exists(file_);
  bool read = LoadReadOnly();
  bool retry = !existed || read;
  NoticeInMemory("cannot open " + file_ + " (" + error + "); progress is kept in memory" +
                     (retry ? " and saved when the disk allows" : " for this run only"),
                 "the save file cannot be opened (" + error + ")");
  reopenLater_ = retry;
}

KeyValueStore::OpenResult KeyValueStore::TryOpen(sqlite3*& db, bool load, std::string& error) {
  auto fail = [&](int rc, OpenResult result) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    db = nullptr;
    return result;
  };
  auto failed = [&](int rc) {
    if (IsDamage(rc)) return fail(rc, FailsIntegrityCheck(file_) ? OpenResult::CORRUPT : OpenResult::UNAVAILABLE);
    return fail(rc, IsHeldElsewhere(rc) ? OpenResult::HELD : OpenResult::UNAVAILABLE);
  };
  bool fresh = IsNewFile(file_);
  int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // A new store holds nothing yet: it is made without waiting for the device, and the syncer's
  // first sync (the store file, its log and the folder) makes it last before any save counts
  // as kept.
  if (fresh && (rc = RunOnce(db, "PRAGMA synchronous=OFF")) != SQLITE_OK) return failed(rc);
  std::string mode;
  if ((rc = RunOnce(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return failed(rc);
  if (mode != "wal" && load) Log::Warning(std::string(kTag) + file_ + " runs in journal mode '" + mode + "', not WAL");
  if ((rc = RunOnce(db, "PRAGMA wal_autocheckpoint=0")) != SQLITE_OK) return failed(rc);
  // The log stays when the game closes: everything in it is synced by then, and copying it
  // into the file is the syncer's work, not a wait at the end of the run.
  if ((rc = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr)) != SQLITE_OK) return failed(rc);
  std::string check;
  if ((rc = RunOnce(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return failed(rc);
  if (check != "ok") {
    OpenResult result = FailsIntegrityCheck(file_) ? OpenResult::CORRUPT : OpenResult::UNAVAILABLE;
    fail(SQLITE_CORRUPT, result);
    error = check;
    return result;
  }
  if ((rc = RunOnce(db, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value)")) != SQLITE_OK) {
    return failed(rc);
  }
  if ((rc = RunOnce(db, "SELECT key, value FROM kv LIMIT 0")) != SQLITE_OK) {
    return fail(rc, (rc & 0xff) == SQLITE_ERROR ? OpenResult::FOREIGN : OpenResult::UNAVAILABLE);
  }
  // NORMAL: a commit is written to the log without waiting for the device; the syncer's
  // thread syncs it right after, and only it copies the log into the file (a checkpoint
  // syncs the whole file and would stall a frame).
  if ((rc = RunOnce(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return failed(rc);
  if (load && (rc = Load(db)) != SQLITE_OK) return failed(rc);
  return OpenResult::OK;
}

bool KeyValueStore::LoadReadOnly() {
  if (!Exists(file_)) return false;
  sqlite3* db = nullptr;
  bool read = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK && Load(db) == SQLITE_OK;
  sqlite3_close(db);
  if (!read) cache_.clear();
  return read;
}

int KeyValueStore::Load(sqlite3* db) {
  sqlite3_stmt* select = nullptr;
  int prepared = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &select, nullptr);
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
      case SQLITE_TEXT: cache_[key] = std::string(ColumnText(select, 1)); break;
      default:
        Log::Warning(std::string(kTag) + "'" + key + "' holds neither a number nor a text; it reads as absent");
        break;
    }
  }
  sqlite3_finalize(select);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool KeyValueStore::LockFolder() {
  int fd = open((file_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // No lock file can be made where the store cannot be written either; opening tells why.
  if (fd < 0) return true;
  // A lock of the whole lock file, held by this process until it ends or closes the store;
  // another process asking for it is refused at once.
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (fcntl(fd, F_SETLK, &whole) != 0) {
    close(fd);
    return false;
  }
  lockFd_ = fd;
  return true;
}

void KeyValueStore::Use(sqlite3* db) {
  auto prepare = [db](const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v2(db, sql, -1, statement, nullptr) == SQLITE_OK;
  };
  if (!prepare("INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
               &upsert_) ||
      !prepare("DELETE FROM kv WHERE key = ?1", &deleteOne_)) {
    NoticeInMemory("cannot prepare the writes to " + file_ + ": " + sqlite3_errmsg(db) +
                       "; progress is kept in memory for this run only",
                   "the save file cannot be written");
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteOne_);
    upsert_ = deleteOne_ = nullptr;
    sqlite3_close(db);
    return;
  }
  db_ = db;
  syncer_ = std::make_unique<KeyValueSyncer>(file_);
}

void KeyValueStore::Close() {
  syncer_.reset();
  sqlite3_finalize(upsert_);
  sqlite3_finalize(deleteOne_);
  upsert_ = deleteOne_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

void KeyValueStore::NoticeInMemory(const std::string& logged, const std::string& notice) {
  Log::Error(std::string(kTag) + logged);
  notice_ = notice;
}

}  // namespace engine
