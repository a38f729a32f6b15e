// Requests on libcurl's multi interface: made on the main thread, started and moved on by the
// worker, which also opens libcurl.
#include "platform/services/HttpClient.h"

#include "platform/core/Log.h"
#include "platform/core/Systems.h"
#include "platform/services/Network.h"
#include "platform/services/detail/LibCurl.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace engine {

// Sends HTTP posts from a worker thread. Post fills a Transfer and queues a plain pointer to it in
// toStart_; the worker starts it, drives it through libcurl and sets `finished`; Poll then reports
// it to its callback and recycles it. The main thread alone uses transfers_, finished_ and spare_
// while the worker runs, whereas toStart_, toDrop_ and the outcome of a handed-over request are
// shared under mutex_. A Transfer must outlive the worker's use of it, so Cancel passes a running
// one on through toDrop_.
struct HttpClient::Transfer {
  RequestId id = 0;
  // Set by the worker when it starts the request.
  const LibCurl* curl = nullptr;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string url;
  std::vector<uint8_t> body;
  HttpHeaders headers;
  long connectTimeoutMs = 0;
  long totalTimeoutMs = 0;
  std::string response;
  Callback done;
  // Set when the request ended before it could start, or when curl has finished it (under the
  // client's mutex once handed to the worker), with its outcome.
  bool finished = false;
  CURLcode result = CURLE_OK;
  long responseCode = 0;
  std::string startError;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() { ReleaseCurl(); }

  void ReleaseCurl() {
    // The easy handle goes first because it still refers to the header list. If it was added to
    // the multi handle, it must have been removed from it by now.
    if (easy) curl->curl_easy_cleanup(easy);
    if (headerList) curl->curl_slist_free_all(headerList);
    easy = nullptr;
    headerList = nullptr;
  }
  // Room for a usual request and its answer, so a recurring post allocates nothing.
  void Reserve() {
    constexpr size_t kUrlRoom = 256;
    constexpr size_t kBodyRoom = 32 * 1024;
    constexpr size_t kAnswerRoom = 4 * 1024;
    constexpr size_t kErrorRoom = 64;
    url.reserve(kUrlRoom);
    body.reserve(kBodyRoom);
    response.reserve(kAnswerRoom);
    startError.reserve(kErrorRoom);
    // The headers every poster of the game sends, copied later into the same strings.
    headers = JsonHeaders();
  }
  // Ready for another request; the strings, the headers and the body keep their storage.
  void Clear() {
    ReleaseCurl();
    id = 0;
    url.clear();
    body.clear();
    response.clear();
    done = nullptr;
    finished = false;
    result = CURLE_OK;
    responseCode = 0;
    startError.clear();
    errorBuffer[0] = '\0';
  }
};

namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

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
  for (size_t i = 0; i < kRequestRoom; ++i) {
    spare_.push_back(std::make_unique<Transfer>());
    spare_.back()->Reserve();
  }
  response_.body.reserve(4 * 1024);
  response_.error.reserve(CURL_ERROR_SIZE);
  worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
}

HttpClient::~HttpClient() {
  if (worker_.joinable()) {
    // The stop request ends the wait for openingAllowed_, and the wake-up ends curl_multi_poll,
    // which could otherwise sleep for up to a second. After the join the members are used without
    // the lock.
    worker_.request_stop();
    {
      std::lock_guard lock(mutex_);
      WakeWorker();
    }
    worker_.join();
  }
  for (auto& transfer : transfers_) {
    if (transfer->easy) curl_->curl_multi_remove_handle(Multi(multi_), transfer->easy);
  }
  for (auto& transfer : toDrop_) curl_->curl_multi_remove_handle(Multi(multi_), transfer->easy);
  // Destroying the transfers frees their easy handles, which has to come before the multi handle
  // is cleaned up.
  transfers_.clear();
  toDrop_.clear();
  if (multi_) curl_->curl_multi_cleanup(Multi(multi_));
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

void HttpClient::RunPhase() {
  Poll();
  // The equality makes this happen once, in the second frame. Requests posted before then wait in
  // toStart_, unless WaitForPending allows the opening sooner.
  if (++framesRun_ == 2) AllowOpening();
}

void HttpClient::AllowOpening() {
  {
    std::lock_guard lock(mutex_);
    if (std::exchange(openingAllowed_, true)) return;
  }
  openingAllowedSignal_.notify_all();
}

void HttpClient::WakeWorker() {
  // Call with mutex_ held, as OpenCurl sets multi_ under it. While multi_ is null nothing is
  // polling, and the worker looks at toStart_ once libcurl is open.
  if (multi_) curl_->curl_multi_wakeup(Multi(multi_));
}

HttpClient::RequestId HttpClient::Post(std::string_view url, std::span<const uint8_t> body, const HttpHeaders& headers,
                                       Callback done) {
  std::unique_ptr<Transfer> transfer = TakeTransfer();
  transfer->id = nextId_++;
  transfer->url.assign(url);
  transfer->body.assign(body.begin(), body.end());
  transfer->headers = headers;
  transfer->connectTimeoutMs = connectTimeoutMs_;
  transfer->totalTimeoutMs = totalTimeoutMs_;
  transfer->done = std::move(done);
  if (!Network::IsReachable()) {
    // No lock is needed, as the worker has not been given this transfer. The callback runs from a
    // later Poll and not inside Post, so the caller has the id first.
    transfer->finished = true;
    transfer->startError = "the network is not reachable";
  } else {
    std::lock_guard lock(mutex_);
    if (unavailable_) {
      transfer->finished = true;
      transfer->startError = "libcurl cannot make a request";
      if (!std::exchange(toldUnavailable_, true)) {
        Log::Error("[Http] no request can be made: libcurl cannot be opened (" + unavailableWhy_ + ")");
      }
    } else {
      toStart_.push_back(transfer.get());
      WakeWorker();
    }
  }
  RequestId id = transfer->id;
  transfers_.push_back(std::move(transfer));
  return id;
}

bool HttpClient::Start(Transfer& t) {
  t.curl = curl_;
  t.easy = curl_->curl_easy_init();
  if (!t.easy) {
    t.startError = "libcurl cannot make a request";
    return false;
  }
  bool expectSet = false;
  for (const auto& [name, value] : t.headers) {
    headerLine_.assign(name).append(": ").append(value);
    t.headerList = curl_->curl_slist_append(t.headerList, headerLine_.c_str());
    expectSet = expectSet || name == "Expect";
  }
  // Without this curl may wait for a "100 Continue" before sending a larger body.
  if (!expectSet) t.headerList = curl_->curl_slist_append(t.headerList, "Expect:");
  // With a null pointer for the post data libcurl would ask a read callback for the body, so an
  // empty body points at this string.
  static const char kEmpty[] = "";
  // curl_easy_setopt is variadic, so integers must be passed as exactly long or curl_off_t.
  // libcurl keeps the pointers to the body, the response and the error buffer without copying, so
  // the Transfer must stay in place while the request runs. MarkFinished gets it back through
  // CURLOPT_PRIVATE.
  auto set = curl_->curl_easy_setopt;
  set(t.easy, CURLOPT_URL, t.url.c_str());
  set(t.easy, CURLOPT_POST, 1L);
  set(t.easy, CURLOPT_POSTFIELDS, t.body.empty() ? kEmpty : reinterpret_cast<const char*>(t.body.data()));
  set(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
  set(t.easy, CURLOPT_HTTPHEADER, t.headerList);
  set(t.easy, CURLOPT_WRITEFUNCTION, CollectBody);
  set(t.easy, CURLOPT_WRITEDATA, &t.response);
  set(t.easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  set(t.easy, CURLOPT_CONNECTTIMEOUT_MS, t.connectTimeoutMs);
  set(t.easy, CURLOPT_TIMEOUT_MS, t.totalTimeoutMs);
  set(t.easy, CURLOPT_NOSIGNAL, 1L);
  set(t.easy, CURLOPT_PRIVATE, &t);
  return true;
}

// The callback of a request cancelled here does not run. One not yet started, or already finished,
// is recycled at once; one the worker is moving on goes to toDrop_. An id that is not in
// transfers_ does nothing.
void HttpClient::Cancel(RequestId id) {
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& t) { return t->id == id; });
  if (it == transfers_.end()) return;
  std::unique_ptr<Transfer> cancelled = std::move(*it);
  transfers_.erase(it);
  {
    // A request the worker may still be moving on is dropped by the worker.
    std::lock_guard lock(mutex_);
    // The pointer must leave the queue before the transfer is recycled, or the worker would start
    // a cleared request.
    std::erase(toStart_, cancelled.get());
    if (cancelled->easy && !cancelled->finished) {
      toDrop_.push_back(std::move(cancelled));
      WakeWorker();
    }
  }
  if (cancelled) Recycle(std::move(cancelled));
}

void HttpClient::Work(const std::stop_token& stop) {
  {
    std::unique_lock lock(mutex_);
    if (!openingAllowedSignal_.wait(lock, stop, [this] { return openingAllowed_; })) return;
  }
  if (!OpenCurl()) return;
  constexpr int kIdleMs = 1000;
  // Each turn takes over new and dropped requests, moves the transfers on, marks the finished ones
  // and then sleeps until there is network activity, a wake-up or a second has passed. A wake-up
  // sent before the poll begins makes that poll return at once, so a request posted in between is
  // not left waiting.
  while (!stop.stop_requested()) {
    TakeHandedOver();
    int running = 0;
    curl_->curl_multi_perform(Multi(multi_), &running);
    MarkFinished();
    curl_->curl_multi_poll(Multi(multi_), nullptr, 0, kIdleMs, nullptr);
  }
}

// On the worker; the main thread learns the outcome through the mutex (and logs it, once).
bool HttpClient::OpenCurl() {
  std::string why;
  const LibCurl* curl = LibCurl::Get(why);
  CURLM* multi = curl ? curl->curl_multi_init() : nullptr;
  // Setting the outcome and emptying toStart_ under one lock leaves no gap: a request queued
  // earlier is failed below, and a later one sees unavailable_ in Post.
  std::lock_guard lock(mutex_);
  curl_ = curl;
  multi_ = multi;
  if (multi) return true;
  unavailable_ = true;
  unavailableWhy_ = curl ? "no multi handle" : why;
  // Requests handed over while it was opening fail in the next frame.
  for (Transfer* t : toStart_) {
    t->startError = "libcurl cannot make a request";
    t->finished = true;
  }
  toStart_.clear();
  finishedSignal_.notify_all();
  return false;
}

void HttpClient::TakeHandedOver() {
  // Declared before the lock, so it is destroyed after the mutex is released and the main thread
  // does not wait while the handles are freed. Dropped transfers are not recycled, because spare_
  // belongs to the main thread.
  std::vector<std::unique_ptr<Transfer>> dropped;
  std::lock_guard lock(mutex_);
  for (Transfer* t : toStart_) {
    if (!Start(*t)) {
      t->finished = true;
    } else if (curl_->curl_multi_add_handle(Multi(multi_), t->easy) != CURLM_OK) {
      t->startError = "libcurl refused the request";
      t->finished = true;
    }
  }
  if (!toStart_.empty()) finishedSignal_.notify_all();
  toStart_.clear();
  for (auto& t : toDrop_) curl_->curl_multi_remove_handle(Multi(multi_), t->easy);
  dropped.swap(toDrop_);
}

void HttpClient::MarkFinished() {
  int left = 0;
  bool any = false;
  while (CURLMsg* message = curl_->curl_multi_info_read(Multi(multi_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // Cancel may move this transfer to toDrop_ meanwhile, but while the worker runs only its own
    // TakeHandedOver empties that list, so the pointer stays valid here.
    Transfer* transfer = nullptr;
    curl_->curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    // Copied now, because libcurl's message does not outlive the removal of its handle below.
    CURLcode result = message->data.result;
    long code = 0;
    curl_->curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &code);
    curl_->curl_multi_remove_handle(Multi(multi_), transfer->easy);
    std::lock_guard lock(mutex_);
    transfer->result = result;
    transfer->responseCode = code;
    if (result != CURLE_OK && !transfer->errorBuffer[0]) {
      std::strncpy(transfer->errorBuffer, curl_->curl_easy_strerror(result), CURL_ERROR_SIZE - 1);
    }
    // Once this is set and the lock released, Poll may recycle the transfer, so it must not be
    // touched afterwards.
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
    // response_ is refilled for each request, so a callback must copy what it wants to keep.
    Finish(*transfer, response_);
    if (transfer->done) transfer->done(response_);
    Recycle(std::move(transfer));
  }
  finished_.clear();
}

void HttpClient::WaitForPending(long maxMs) {
  AllowOpening();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  constexpr int kSliceMs = 20;
  Poll();
  // Requests posted by callbacks are waited for too. The deadline is checked between slices, so
  // with maxMs 50 and nothing finishing the waits end at about 20, 40 and 60 ms. Whatever is still
  // pending stays in transfers_ for a later Poll.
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
  response.responseCode = t.responseCode;
  // The status and body are kept on a failure too: a post that times out halfway through a 200
  // answer gives isNetworkError with code 200 and the part received.
  if (t.result != CURLE_OK) {
    response.isNetworkError = true;
    response.error = t.errorBuffer;
  } else {
    // libcurl reports a completed answer as CURLE_OK whatever its status, so a 404 gets here and
    // is told apart by its code.
    response.isHttpError = response.responseCode >= 400;
  }
  response.body = t.response;
}

}  // namespace engine
