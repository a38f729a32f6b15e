// The writer thread: take all that waits, store it as one batch, answer each request.
#include "server/GroupCommitter.h"

#include <iterator>
#include <vector>

namespace server {

namespace {

template <class T>
void MoveAppend(std::vector<T>& to, std::vector<T>& from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

// writer_ is the last member declared, so the mutex, queue and flag exist before the new thread
// touches them.
GroupCommitter::GroupCommitter(Storage& storage) : storage_(storage), writer_([this] { Run(); }) {}

GroupCommitter::~GroupCommitter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

bool GroupCommitter::Submit(WriteBatch batch) {
  // The queue holds only the address of this local object, which stays alive because get() below
  // blocks until the writer has set the result.
  Pending pending{std::move(batch), {}};
  std::future<bool> stored = pending.stored.get_future();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(&pending);
  }
  wake_.notify_one();
  return stored.get();
}

void GroupCommitter::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Stopping ends the loop only once the queue is empty, so batches queued earlier are still
    // stored.
    if (queue_.empty()) return;
    std::deque<Pending*> taken;
    taken.swap(queue_);
    // Requests arriving during the write can queue and form the next batch.
    lock.unlock();
    WriteBatch merged;
    for (Pending* p : taken) {
      MoveAppend(merged.accesses, p->batch.accesses);
      MoveAppend(merged.events, p->batch.events);
    }
    bool stored = storage_.Write(merged);
    for (Pending* p : taken) p->stored.set_value(stored);
    lock.lock();
  }
}

}  // namespace server
