// The batch reader's thread: woken for each read, it reads the rows and joins them into a body.
#include "platform/sdk/detail/AnalyticsBatchReader.h"

namespace engine {

// One long-lived thread sleeps until a read is requested, builds the batch with the lock released,
// then clears the reading flag to hand it over. The result may be used only once that flag is
// down.
AnalyticsBatchReader::AnalyticsBatchReader() : thread_([this](std::stop_token stop) { Run(stop); }) {}

bool AnalyticsBatchReader::Open(const std::string& file, std::string& error) {
  return outbox_.OpenForReading(file, error);
}

void AnalyticsBatchReader::Read(int maxEvents) {
  {
    std::lock_guard lock(mutex_);
    maxEvents_ = maxEvents;
    requested_ = true;
    reading_.store(true, std::memory_order_release);
  }
  wake_.notify_one();
}

void AnalyticsBatchReader::Wait() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return !reading_.load(std::memory_order_acquire); });
}

void AnalyticsBatchReader::Run(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  // On a stop request the wait returns whether a read is still pending, so one already requested
  // is built before the loop ends.
  while (wake_.wait(lock, stop, [this] { return requested_; })) {
    requested_ = false;
    lock.unlock();
    BuildBatch();
    lock.lock();
    reading_.store(false, std::memory_order_release);
    done_.notify_all();
  }
}

void AnalyticsBatchReader::BuildBatch() {
  size_t count = outbox_.Oldest(maxEvents_, rows_);
  batch_.count = count;
  // Rows past the count are left over from a larger read: after 100 rows and then 3, the newest is
  // rows_[2].
  batch_.lastId = count ? rows_[count - 1].id : 0;
  batch_.body.assign("{\"events\": [");
  for (size_t i = 0; i < count; ++i) {
    if (i) batch_.body += ", ";
    batch_.body += rows_[i].event;
  }
  batch_.body += "]}";
}

}  // namespace engine
