// Durable writes at many requests a second: each request hands its records over and waits;
// one writer thread stores everything that has come in meanwhile in a single transaction and
// then answers every waiting request. A request is answered only once its records are on disk,
// and the disk syncs once per commit instead of once per request.
#pragma once

#include "server/Storage.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace server {

class GroupCommitter {
 public:
  explicit GroupCommitter(Storage& storage);
  // Stores what is still queued, then stops the writer.
  ~GroupCommitter();
  GroupCommitter(const GroupCommitter&) = delete;
  GroupCommitter& operator=(const GroupCommitter&) = delete;

  // Blocks until `batch` is stored (true) or its commit failed (false).
  bool Submit(WriteBatch batch);

 private:
  struct Pending {
    WriteBatch batch;
    std::promise<bool> stored;
  };

  void Run();

  Storage& storage_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Pending*> queue_;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace server
