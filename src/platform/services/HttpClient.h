// HTTP requests that never block a frame: libcurl's multi interface, moved on by a thread of
// its own (connecting, even a refused connect on this machine, is a few hundred microseconds of
// kernel work). That thread also opens libcurl, so the game's thread never waits for its
// libraries to load: once the client's first frame has ended (a thread started while they
// load waits for the loader's lock, and a game starts several in its first frame), or when a
// caller waits for requests; one made before then waits on the worker. A request's completion is reported on the main
// thread, in a later frame's input phase, with its error flags and response code. Requests still running when the
// engine ends are dropped without a report.
#pragma once

#include "platform/core/EngineSystem.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

struct LibCurl;

struct HttpResponse {
  // No answer from a server: refused, unreachable, timed out, name not found, TLS failure...
  bool isNetworkError = false;
  // The server answered with a status of 400 or more.
  bool isHttpError = false;
  // The HTTP status; 0 when no server answered.
  long responseCode = 0;
  std::string body;
  // What went wrong, for the log; empty on success.
  std::string error;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class HttpClient : public EngineSystem {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  using RequestId = uint32_t;

  HttpClient();
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The running engine's client.
  static HttpClient& Current();

  // The one header of a JSON body.
  static const HttpHeaders& JsonHeaders();

  // Starts a POST of a copy of `body` to `url`. `done` is called once, from a later frame,
  // never from inside Post. While the network is marked unreachable the request fails as a
  // network error. Requests reuse the storage of finished ones, so a recurring post of a
  // similar size allocates nothing once the client has run a while.
  RequestId Post(std::string_view url, std::span<const uint8_t> body, const HttpHeaders& headers, Callback done);
  // Drops a request; its callback is not called.
  void Cancel(RequestId id);
  size_t PendingCount() const { return transfers_.size(); }

  // Limits for connecting and for the whole request, in milliseconds (10 s and 30 s at first).
  void SetTimeouts(long connectMs, long totalMs);

  // Reports the finished requests.
  void Poll();
  // Polls, sleeping in between, until no request is running or `maxMs` have
  // passed; for the end of a run that must see the outcome of what it sent.
  void WaitForPending(long maxMs);
  // The limit of a whole request, so a caller can bound a wait by it.
  long TotalTimeoutMs() const { return totalTimeoutMs_; }

  FramePhase Phase() const override { return FramePhase::Input; }
  // Polls; from the second frame on, libcurl is being opened.
  void RunPhase() override;

 private:
  struct Transfer;

  std::unique_ptr<Transfer> TakeTransfer();
  void Recycle(std::unique_ptr<Transfer> transfer);
  static void Finish(const Transfer& transfer, HttpResponse& response);
  // Lets the worker open libcurl.
  void AllowOpening();
  // Wakes the worker from its wait on the sockets (once it has them); under the mutex.
  void WakeWorker();
  // The worker: opens libcurl, then hands new requests to curl, drops cancelled ones, moves
  // them all on and marks the finished; sleeps on the sockets in between.
  void Work(const std::stop_token& stop);
  bool OpenCurl();
  bool Start(Transfer& transfer);
  void TakeHandedOver();
  void MarkFinished();
  bool AnyFinished() const;

  // The main thread's: every request not yet reported.
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<std::unique_ptr<Transfer>> finished_;
  std::vector<std::unique_ptr<Transfer>> spare_;
  // Kept between reports for its storage.
  HttpResponse response_;
  RequestId nextId_ = 1;
  long connectTimeoutMs_ = 10000;
  long totalTimeoutMs_ = 30000;
  bool toldUnavailable_ = false;
  int framesRun_ = 0;
  // The worker's: one header line, kept for its storage.
  std::string headerLine_;
  // Shared with the worker: libcurl and its multi handle (CURLM*, kept out of the header) once
  // opened, or why it cannot be; the requests handed over, the cancelled ones to drop, and
  // each request's finished flag.
  mutable std::mutex mutex_;
  std::condition_variable finishedSignal_;
  std::condition_variable_any openingAllowedSignal_;
  bool openingAllowed_ = false;
  const LibCurl* curl_ = nullptr;
  void* multi_ = nullptr;
  bool unavailable_ = false;
  std::string unavailableWhy_;
  std::vector<Transfer*> toStart_;
  std::vector<std::unique_ptr<Transfer>> toDrop_;
  // Last: stopped and joined before the rest goes.
  std::jthread worker_;
};

}  // namespace engine
