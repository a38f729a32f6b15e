// Requests on libcurl's multi interface: made on the main thread, moved on by the worker.
#include "platform/services/HttpClient.h"

#include "platform/core/Log.h"
#include "platform/core/Systems.h"
#include "platform/services/Network.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>

namespace engine {

struct HttpClient::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string url;
  std::vector<uint8_t> body;
  std::string response;
  Callback done;
  // Set when the request ended before it could start, or when curl has finished it (under the
  // client's mutex once handed to the worker).
  bool finished = false;
  CURLcode result = CURLE_OK;
  std::string startError;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() { ReleaseCurl(); }

  void ReleaseCurl() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
    easy = nullptr;
    headers = nullptr;
  }
  // Ready for another request; the strings and the body keep their storage.
  void Clear() {
    ReleaseCurl();
    id = 0;
    url.clear();
    body.clear();
    response.clear();
    done = nullptr;
    finished = false;
    result = CURLE_OK;
    startError.clear();
    errorBuffer[0] = '\0';
  }
};

namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

void InitCurlOnce() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) Log::Error("[Http] libcurl could not be initialised");
}

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

}  // namespace

HttpClient::HttpClient() {
  // Room for the few requests a game has running at once (the access report, an analytics batch).
  constexpr size_t kRequestRoom = 4;
  transfers_.reserve(kRequestRoom);
  finished_.reserve(kRequestRoom);
  spare_.reserve(kRequestRoom);
  toStart_.reserve(kRequestRoom);
  InitCurlOnce();
  multi_ = curl_multi_init();
  if (!multi_) {
    Log::Error("[Http] no request can be made: libcurl's multi handle is missing");
    return;
  }
  worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
}

HttpClient::~HttpClient() {
  if (worker_.joinable()) {
    worker_.request_stop();
    curl_multi_wakeup(Multi(multi_));
    worker_.join();
  }
  for (auto& transfer : transfers_) {
    if (transfer->easy) curl_multi_remove_handle(Multi(multi_), transfer->easy);
  }
  for (auto& transfer : toDrop_) curl_multi_remove_handle(Multi(multi_), transfer->easy);
  transfers_.clear();
  toDrop_.clear();
  if (multi_) curl_multi_cleanup(Multi(multi_));
}

HttpClient& HttpClient::Current() { return Systems::Current().Get<HttpClient>(); }

void HttpClient::SetTimeouts(long connectMs, long totalMs) {
  connectTimeoutMs_ = connectMs;
  totalTimeoutMs_ = totalMs;
}

const HttpHeaders& HttpClient::JsonHeaders() {
  static const HttpHeaders json{{"Content-Type", "application/json"}};
  return json;
}

std::unique_ptr<HttpClient::Transfer> HttpClient::TakeTransfer() {
  if (spare_.empty()) return std::make_unique<Transfer>();
  std::unique_ptr<Transfer> transfer = std::move(spare_.back());
  spare_.pop_back();
  return transfer;
}

void HttpClient::Recycle(std::unique_ptr<Transfer> transfer) {
  transfer->Clear();
  spare_.push_back(std::move(transfer));
}

HttpClient::RequestId HttpClient::Post(std::string_view url, std::span<const uint8_t> body, const HttpHeaders& headers,
                                       Callback done) {
  std::unique_ptr<Transfer> transfer = TakeTransfer();
  transfer->id = nextId_++;
  transfer->url.assign(url);
  transfer->body.assign(body.begin(), body.end());
  transfer->done = std::move(done);
  if (!Network::IsReachable()) {
    transfer->finished = true;
    transfer->startError = "the network is not reachable";
  } else if (!Start(*transfer, headers)) {
    transfer->finished = true;
  } else {
    std::lock_guard lock(mutex_);
    toStart_.push_back(transfer.get());
  }
  if (transfer->easy) curl_multi_wakeup(Multi(multi_));
  RequestId id = transfer->id;
  transfers_.push_back(std::move(transfer));
  return id;
}

bool HttpClient::Start(Transfer& t, const HttpHeaders& headers) {
  t.easy = multi_ ? curl_easy_init() : nullptr;
  if (!t.easy) {
    t.startError = "libcurl cannot make a request";
    return false;
  }
  bool expectSet = false;
  for (const auto& [name, value] : headers) {
    headerLine_.assign(name).append(": ").append(value);
    t.headers = curl_slist_append(t.headers, headerLine_.c_str());
    expectSet = expectSet || name == "Expect";
  }
  // Without this curl may wait for a "100 Continue" before sending a larger body.
  if (!expectSet) t.headers = curl_slist_append(t.headers, "Expect:");
  static const char kEmpty[] = "";
  curl_easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(t.easy, CURLOPT_POST, 1L);
  curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.body.empty() ? kEmpty : reinterpret_cast<const char*>(t.body.data()));
  curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
  curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
  curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t.response);
  curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs_);
  curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, totalTimeoutMs_);
  curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(t.easy, CURLOPT_PRIVATE, &t);
  return true;
}

void HttpClient::Cancel(RequestId id) {
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& t) { return t->id == id; });
  if (it == transfers_.end()) return;
  std::unique_ptr<Transfer> cancelled = std::move(*it);
  transfers_.erase(it);
  {
    // A request the worker may still be moving on is dropped by the worker.
    std::lock_guard lock(mutex_);
    std::erase(toStart_, cancelled.get());
    if (cancelled->easy && !cancelled->finished) toDrop_.push_back(std::move(cancelled));
  }
  if (cancelled) {
    Recycle(std::move(cancelled));
  } else if (multi_) {
    curl_multi_wakeup(Multi(multi_));
  }
}

void HttpClient::Work(const std::stop_token& stop) {
  constexpr int kIdleMs = 1000;
  while (!stop.stop_requested()) {
    TakeHandedOver();
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    MarkFinished();
    curl_multi_poll(Multi(multi_), nullptr, 0, kIdleMs, nullptr);
  }
}

void HttpClient::TakeHandedOver() {
  std::vector<std::unique_ptr<Transfer>> dropped;
  std::lock_guard lock(mutex_);
  for (Transfer* t : toStart_) {
    if (curl_multi_add_handle(Multi(multi_), t->easy) != CURLM_OK) {
      t->startError = "libcurl refused the request";
      t->finished = true;
    }
  }
  toStart_.clear();
  for (auto& t : toDrop_) curl_multi_remove_handle(Multi(multi_), t->easy);
  dropped.swap(toDrop_);
}

void HttpClient::MarkFinished() {
  int left = 0;
  bool any = false;
  while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    CURLcode result = message->data.result;
    curl_multi_remove_handle(Multi(multi_), transfer->easy);
    std::lock_guard lock(mutex_);
    transfer->result = result;
    transfer->finished = true;
    any = true;
  }
  if (any) finishedSignal_.notify_all();
}

bool HttpClient::AnyFinished() const {
  return std::any_of(transfers_.begin(), transfers_.end(), [](const auto& t) { return t->finished; });
}

void HttpClient::Poll() {
  if (transfers_.empty()) return;
  {
    // Finished requests leave the list before any callback runs: a callback may post or cancel.
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < transfers_.size();) {
      if (transfers_[i]->finished) {
        finished_.push_back(std::move(transfers_[i]));
        transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }
  for (auto& transfer : finished_) {
    Finish(*transfer, response_);
    if (transfer->done) transfer->done(response_);
    Recycle(std::move(transfer));
  }
  finished_.clear();
}

void HttpClient::WaitForPending(long maxMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  constexpr int kSliceMs = 20;
  Poll();
  while (!transfers_.empty() && std::chrono::steady_clock::now() < deadline) {
    {
      std::unique_lock lock(mutex_);
      finishedSignal_.wait_for(lock, std::chrono::milliseconds(kSliceMs), [this] { return AnyFinished(); });
    }
    Poll();
  }
}

// Fills `response` in place, so its strings keep their storage from one report to the next.
void HttpClient::Finish(const Transfer& t, HttpResponse& response) {
  response.isNetworkError = false;
  response.isHttpError = false;
  response.responseCode = 0;
  response.body.clear();
  response.error.clear();
  if (!t.startError.empty()) {
    response.isNetworkError = true;
    response.error = t.startError;
    return;
  }
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.responseCode);
  if (t.result != CURLE_OK) {
    response.isNetworkError = true;
    response.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(t.result);
  } else {
    response.isHttpError = response.responseCode >= 400;
  }
  response.body = t.response;
}

}  // namespace engine
