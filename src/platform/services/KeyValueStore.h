// The platform key-value store: 32-bit integers and strings under string keys, kept in SQLite
// ("progress.db" in the data folder). Reads come from a cache loaded at open; the writes of a
// frame are one transaction committed at its end (a purchase is all there or not at all, and
// a killed process loses nothing of earlier frames), synced to the device by a thread of its
// own so a power cut loses nothing either, without the frame waiting for the disk. A commit
// that fails keeps its changes, which are written again with the next one.
// Only a file SQLite reports as damaged or not a database is moved aside (never over an
// earlier one); a full disk, missing permissions or a read-only folder keep the file and this
// run's progress in memory, written when the disk allows. The data folder is locked for the
// run: a second copy of the game on the same folder runs on memory only.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/services/detail/KeyValueSyncer.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore : public EngineSystem {
 public:
  // Opens "progress.db" in the data folder.
  KeyValueStore();
  // Opens the store kept in this file (benchmarks, tools).
  explicit KeyValueStore(std::string file);
  // Writes what is left and waits for the disk.
  ~KeyValueStore() override;
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The running engine's store.
  static KeyValueStore& Current();

  // A key holds either an integer or a string; reading it as the other kind gives the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // The integer under `key`; none when absent or a string.
  std::optional<int> FindInt(std::string_view key) const;
  void SetInt(std::string_view key, int value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  // Makes room for keys the game will save (absent until then), so that their first save, in
  // a fresh install, allocates nothing mid-run either.
  void Expect(std::span<const std::string_view> keys);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the changes made since the last commit in one transaction; the end of every frame
  // does this by itself.
  void Commit();
  // Commits and waits until the commit is synced to the device.
  void Flush();

  const std::string& File() const { return file_; }
  // False while changes do not reach the file: another copy holds the folder, the file cannot
  // be opened or the last commit failed.
  bool IsPersistent() const { return db_ && !failing_; }
  // Why progress is not being kept, once per episode (the first call after it starts); empty
  // otherwise. For the player's notice on screen.
  std::string TakeNotice();

  FramePhase Phase() const override { return FramePhase::EndOfFrame; }
  void RunPhase() override { Commit(); }

 private:
  using Value = std::variant<int, std::string>;
  enum class OpenResult { OK, CORRUPT, FOREIGN, HELD, UNAVAILABLE };

  // The changes since the last commit: a value per key (none: deleted), after an optional
  // removal of every key. A key once changed keeps its entry, marked as not waiting after a
  // commit, so saving the same keys again allocates nothing.
  struct Batch {
    struct Change {
      std::optional<Value> value;
      bool waiting = false;
    };
    bool clearAll = false;
    std::map<std::string, Change, std::less<>> changes;
    size_t waiting = 0;
    bool Empty() const { return !clearAll && waiting == 0; }
    void Put(std::string_view key, std::optional<Value> value);
    // The entry of `key`, made (not waiting) when there is none.
    std::map<std::string, Change, std::less<>>::iterator Prepare(std::string_view key);
    // Nothing waits any more (written, or never to be written).
    void Settle();
  };

  void Open();
  // Opens `file_` for writing and loads the cache when `load` is set.
  OpenResult TryOpen(sqlite3*& db, bool load, std::string& error);
  bool LoadReadOnly();
  int Load(sqlite3* db);
  bool LockFolder();
  void MoveAside();
  void Change(std::string_view key, std::optional<Value> value);
  // SQLITE_OK, or the failing step's code with the transaction rolled back.
  int WritePending();
  void Use(sqlite3* db);
  void Close();
  // Logs `logged` and keeps `notice`, the player's short version, for the screen.
  void NoticeInMemory(const std::string& logged, const std::string& notice);
  void TellFailure(int rc);

  std::string file_;
  // Every key read or written; an expected key not saved yet holds no value.
  std::map<std::string, std::optional<Value>, std::less<>> cache_;
  Batch pending_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteOne_ = nullptr;
  std::unique_ptr<KeyValueSyncer> syncer_;
  // The file could not be opened but holds nothing this run would overwrite: opening is
  // tried again now and then.
  bool reopenLater_ = false;
  int commitsSinceReopen_ = 0;
  // A failing disk is told once per episode, not on every frame.
  bool failing_ = false;
  // The lock file's descriptor, held for the run; -1 when none.
  int lockFd_ = -1;
  std::string notice_;
};

}  // namespace engine
