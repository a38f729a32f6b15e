// Syncing the store's log and checkpointing it, off the game's thread.
#include "platform/services/detail/KeyValueSyncer.h"

#include "platform/services/DeviceSync.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <utility>

namespace engine {

namespace {

// The log is copied into the store file after this many commits (a few hundred kilobytes of
// log at most), keeping it short without a checkpoint per commit.
constexpr unsigned long kCommitsPerCheckpoint = 200;
// The log is kept when the game closes; one that earlier runs have grown past this is copied
// into the store file as soon as the syncer starts.
constexpr std::uintmax_t kLongestKeptLog = 1 << 20;

}  // namespace

KeyValueSyncer::KeyValueSyncer(std::string file) : file_(std::move(file)) {
  if (sqlite3_open_v2(file_.c_str(), &checkpointer_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    // The checkpoint syncs the log before copying it and the store file after.
    sqlite3_exec(checkpointer_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  } else {
    sqlite3_close(checkpointer_);
    checkpointer_ = nullptr;
  }
  thread_ = std::thread([this] { Run(); });
}

KeyValueSyncer::~KeyValueSyncer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  sqlite3_close(checkpointer_);
  if (logFd_ >= 0) close(logFd_);
}

void KeyValueSyncer::Committed() {
  {
    std::lock_guard lock(mutex_);
    ++committed_;
  }
  wake_.notify_all();
}

void KeyValueSyncer::WaitForSync() {
  std::unique_lock lock(mutex_);
  unsigned long target = committed_;
  synced_.wait(lock, [&] { return syncedUpTo_ >= target; });
}

std::string KeyValueSyncer::TakeError() {
  std::lock_guard lock(mutex_);
  return std::exchange(error_, std::string());
}

void KeyValueSyncer::Run() {
  std::error_code error;
  if (std::filesystem::file_size(file_ + "-wal", error) > kLongestKeptLog && !error) Checkpoint();
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || committed_ > syncedUpTo_; });
    if (committed_ == syncedUpTo_ && stopping_) return;
    unsigned long target = committed_;
    lock.unlock();
    // Commits that arrive during a sync are covered by the next one, so a burst of them
    // costs one or two syncs.
    SyncLog();
    lock.lock();
    syncedUpTo_ = target;
    sinceCheckpoint_ += 1;
    bool checkpoint = sinceCheckpoint_ >= kCommitsPerCheckpoint;
    synced_.notify_all();
    if (!checkpoint) continue;
    sinceCheckpoint_ = 0;
    lock.unlock();
    Checkpoint();
    lock.lock();
  }
}

void KeyValueSyncer::SyncLog() {
  if (logFd_ < 0) logFd_ = open((file_ + "-wal").c_str(), O_RDONLY | O_CLOEXEC);
  bool synced = logFd_ >= 0 && fdatasync(logFd_) == 0;
  // The first sync of a run also makes the store file and its folder's entries last: a new
  // store is made without waiting for the device, and a new log is a new entry in the folder.
  if (synced && !filesSynced_) synced = filesSynced_ = SyncToDevice(file_) && SyncToDevice(FolderOf(file_));
  if (synced) return;
  std::string why = std::strerror(errno);
  std::lock_guard lock(mutex_);
  error_ = "cannot sync " + file_ + (filesSynced_ ? "-wal" : "") + " to the disk: " + why;
}

void KeyValueSyncer::Checkpoint() {
  // Passive: never blocks the game's commits; what it cannot copy now waits for the next one.
  if (checkpointer_) sqlite3_wal_checkpoint_v2(checkpointer_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace engine
