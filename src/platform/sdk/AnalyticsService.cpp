// The analytics stand-in: the check on a worker thread, the outbox and the batches.
#include "platform/sdk/AnalyticsService.h"

#include "platform/core/Log.h"
#include "platform/core/Systems.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/HttpClient.h"
#include "platform/services/PublisherServer.h"
#include "platform/time/Time.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <span>

namespace engine {

namespace {

// Seconds of real time between batches, and after a failed one.
constexpr float kSendBeat = 5.0f;
constexpr float kRetryAfterFailure = 30.0f;

bool IsPermanentRefusal(const HttpResponse& response) {
  long code = response.responseCode;
  return response.isHttpError && code >= 400 && code < 500 && code != 408 && code != 429;
}

}  // namespace

AnalyticsService::AnalyticsService() {
  // Room for the events URL, so the first batch's post allocates nothing in its frame.
  constexpr size_t kUrlRoom = 256;
  url_.reserve(kUrlRoom);
}

AnalyticsService::~AnalyticsService() {
  if (check_.valid()) check_.wait();
}

AnalyticsService& AnalyticsService::Current() { return Systems::Current().Get<AnalyticsService>(); }

void AnalyticsService::CheckAndFixDependenciesAsync(DependencyCallback done) {
  // The client that posts the batches is made now, at start, not in the frame of the first one.
  if (Systems::HasCurrent()) HttpClient::Current();
  if (check_.valid()) check_.wait();
  // The outbox is opened again: a read still running finishes first, and its batch is dropped.
  if (reading_) reader_.Wait();
  reading_ = false;
  available_.store(false, std::memory_order_release);
  std::string file = DataDirectory::Get() + "/analytics-outbox.db";
  auto answered = std::make_shared<std::promise<void>>();
  std::future<void> answer = answered->get_future();
  check_ = std::async(std::launch::async, [this, file, answered, done = std::move(done)] {
    bool opened = outbox_.Open(file, checkError_) && reader_.Open(file, checkError_);
    available_.store(opened, std::memory_order_release);
    if (done) done(opened ? DependencyStatus::AVAILABLE : DependencyStatus::UNAVAILABLE);
    answered->set_value();
    // After the answer: a start that waits for it never waits for the device.
    if (opened) outbox_.SyncNewFiles(file);
  });
  if (waitForCheck_) answer.wait_for(kLongestCheckWait);
}

void AnalyticsService::LogEvent(std::string_view name, const Parameters& parameters) {
  if (!IsAvailable()) return;
  nlohmann::ordered_json event;
  event["name"] = name;
  event["userId"] = userId_;
  event["time"] = DeviceInfo::GetUnixTime();
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) params[key] = value;
  event["params"] = std::move(params);
  outbox_.Add(event.dump());
}

int64_t AnalyticsService::WaitingCount() { return IsAvailable() ? outbox_.Count() : 0; }

void AnalyticsService::RunPhase() {
  if (reading_) {
    if (!reader_.IsReading()) PostBatch();
    return;
  }
  if (sending_ || !IsAvailable() || Time::RealTime() < nextSendAt_) return;
  nextSendAt_ = Time::RealTime() + kSendBeat;
  StartBatch();
}

void AnalyticsService::Flush() {
  if (sending_ || !IsAvailable()) return;
  // A read begun at the last beat may predate the newest events; reading changes nothing, so
  // its result is dropped and the outbox read afresh: the flush sends what is kept now.
  if (reading_) {
    reader_.Wait();
    reading_ = false;
  }
  StartBatch();
  if (!reading_) return;
  reader_.Wait();
  PostBatch();
}

// The outbox read and the body are the reader's work, off the game's thread.
void AnalyticsService::StartBatch() {
  if (!PublisherServer::IsEnabled()) return;
  reader_.Read(BATCH_SIZE);
  reading_ = true;
}

// The post is made in storage kept from the last one, so a recurring send allocates nothing.
void AnalyticsService::PostBatch() {
  reading_ = false;
  const AnalyticsBatchReader::Batch& batch = reader_.Result();
  if (batch.count == 0) return;
  batchLastId_ = batch.lastId;
  batchCount_ = batch.count;
  sending_ = true;
  PublisherServer::BaseUrlInto(url_);
  url_ += "/client/events";
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(batch.body.data()), batch.body.size());
  HttpClient::Current().Post(url_, bytes, HttpClient::JsonHeaders(),
                             [this](const HttpResponse& response) { OnBatchDone(response); });
}

void AnalyticsService::OnBatchDone(const HttpResponse& response) {
  sending_ = false;
  const int64_t lastId = batchLastId_;
  const size_t count = batchCount_;
  if (!response.isNetworkError && !response.isHttpError) {
    outbox_.RemoveThrough(lastId);
    return;
  }
  if (IsPermanentRefusal(response)) {
    Log::Error(Format("[Analytics] the server refused {0} events ({1}); they are dropped", static_cast<int>(count),
                      static_cast<int>(response.responseCode)));
    outbox_.RemoveThrough(lastId);
    return;
  }
  nextSendAt_ = Time::RealTime() + kRetryAfterFailure;
}

}  // namespace engine
