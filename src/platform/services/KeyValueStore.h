// The platform key-value store: 32-bit integers and strings under string keys, kept in SQLite
// ("progress.db" in the data folder). Reads come from a cache loaded at open; the writes of a
// frame share one transaction that is committed at the end of that frame, so a killed process
// loses nothing from earlier frames. A broken store file is moved aside and a fresh one started;
// a file that another copy of the game holds is left alone and this run keeps its values in memory.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/EngineSystem.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore : public EngineSystem {
 public:
  // Opens "progress.db" in the data folder.
  KeyValueStore();
  // Opens the store kept in this file (benchmarks, tools).
  explicit KeyValueStore(std::string file);
  // Commits what the current frame has written.
  ~KeyValueStore() override;
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The running engine's store.
  static KeyValueStore& Current();

  // A key holds either an integer or a string; reading it as the other kind gives the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the open transaction to disk now; the end of every frame does this by itself.
  void Commit();

  const std::string& File() const { return file_; }
  // False when no file could be opened at all: the store then lives in memory for this run.
  bool IsPersistent() const { return db_ != nullptr; }

  FramePhase Phase() const override { return FramePhase::EndOfFrame; }
  void RunPhase() override { Commit(); }

 private:
  using Value = std::variant<int, std::string>;

  void Open();
  // SQLITE_OK, or the code of the step that failed.
  int TryOpen();
  int Load();
  bool Prepare();
  void Close();
  void MoveAside();
  void Write(std::string_view key, const Value& value);
  bool BeginIfNeeded();
  bool Run(sqlite3_stmt* statement, std::string_view what);

  std::string file_;
  std::map<std::string, Value, std::less<>> cache_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteOne_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  // A failing disk would otherwise log on every write.
  bool writeErrorLogged_ = false;
};

}  // namespace engine
