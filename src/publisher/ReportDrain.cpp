// Waiting out the reports of a headless run.
#include "publisher/ReportDrain.h"

#include "platform/sdk/AnalyticsService.h"
#include "platform/services/HttpClient.h"
#include "platform/services/KeyValueStore.h"

namespace publisher {

void ReportDrain::AtLastFrame() {
  engine::HttpClient& http = engine::HttpClient::Current();
  long bound = http.TotalTimeoutMs();
  http.WaitForPending(bound);
  engine::AnalyticsService::Current().Flush();
  http.WaitForPending(bound);
  // What the answers changed (the date of a successful report) is kept.
  engine::KeyValueStore::Current().Commit();
}

}  // namespace publisher
