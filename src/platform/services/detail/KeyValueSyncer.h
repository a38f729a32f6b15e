// The key-value store's disk sync, on a thread of its own so a frame never waits for it. The
// game's thread commits each frame's changes to SQLite's log file without syncing (a killed
// process loses nothing: the data is with the operating system); this thread then syncs the
// log to the device (so a power cut loses nothing either) and, now and then, copies the log
// into the store file (SQLite's checkpoint), which the game's thread never does.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class KeyValueSyncer {
 public:
  // For the store in `file`, whose log is `file`-wal; the game's connection must keep the
  // log in place (it is open for as long as this object lives).
  explicit KeyValueSyncer(std::string file);
  // Syncs what is left, then stops.
  ~KeyValueSyncer();
  KeyValueSyncer(const KeyValueSyncer&) = delete;
  KeyValueSyncer& operator=(const KeyValueSyncer&) = delete;

  // A commit has reached the log: it is synced soon.
  void Committed();
  // Waits until every commit told so far is synced (tests, closing).
  void WaitForSync();
  // Why the last sync failed, once; empty when it did not.
  std::string TakeError();

 private:
  void Run();
  void SyncLog();
  void Checkpoint();

  std::string file_;
  int logFd_ = -1;
  // The store file and its folder have been synced once this run (the syncer's thread's).
  bool filesSynced_ = false;
  sqlite3* checkpointer_ = nullptr;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable synced_;
  unsigned long committed_ = 0;
  unsigned long syncedUpTo_ = 0;
  unsigned long sinceCheckpoint_ = 0;
  std::string error_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
