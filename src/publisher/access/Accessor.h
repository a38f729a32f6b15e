// The once-a-day check and the HTTP report of the daily access library. The report is posted
// without waiting: the client reports in a later frame, and a failed post is tried again after
// 3, 6 and 9 seconds of real time, so the frame never waits on the network. Each step of a report
// is a trace event `access` (status posting, success or error with the response code).
#pragma once

#include "platform/motion/CancellationSource.h"
#include "platform/motion/Routine.h"
#include "platform/services/HttpClient.h"

#include <cstdint>
#include <string>
#include <vector>

namespace publisher {

class Accessor {
 public:
  static constexpr int RETRY_THRESHOLD = 3;

  // Picks the endpoint; on this machine a stored date becomes "TEST", so that after a first
  // success every start reports, as an access.
  Accessor();
  // Drops a post in flight and a retry waiting.
  ~Accessor();
  Accessor(const Accessor&) = delete;
  Accessor& operator=(const Accessor&) = delete;

  // The daily check, and the report when today has not been reported yet.
  void Access();

  const std::string& GetURL() const { return URL; }
  bool IsInstall() const { return isInstall; }
  int GetRetryCount() const { return retryCount; }

 private:
  void PostReport();
  void Post();
  void OnPostDone(const engine::HttpResponse& response);
  engine::Routine RetryAfter(float seconds, engine::CancellationToken token);

  std::string URL;
  bool isInstall = false;
  int retryCount = 0;
  std::vector<uint8_t> bodyBuffer;
  // A failed post's log line, kept with room for any status, so it allocates nothing.
  std::string errorLine_;
  engine::HttpClient::RequestId request_ = 0;
  engine::CancellationSource retryWait_;
};

}  // namespace publisher
