// The daily check, the access record and the post with its retries.
#include "publisher/access/Accessor.h"

#include "game/dev/RunTrace.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/motion/RoutineWait.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/PublisherServer.h"
#include "publisher/access/AccessData.h"
#include "publisher/access/Tollbeam.h"

namespace publisher {

namespace {

// Compares the stored day of the last successful report with today's UTC date and, when they
// differ, builds one JSON body and posts it. The body stays in bodyBuffer, so a retry sends the
// same bytes. The response handler either schedules another Post through a coroutine or stores
// today's date, which ends reporting for that day. A run that gives up stores no date, which
// leaves the report to the next start.
constexpr const char* kLastAccessKey = "PREF_LAST_ACCESS_DATE";
constexpr float kRetryStepSeconds = 3.0f;

bool IsPhone() { return engine::DeviceInfo::GetPlatform() != engine::DevicePlatform::DESKTOP; }

const char* PlatformName() {
  switch (engine::DeviceInfo::GetPlatform()) {
    case engine::DevicePlatform::ANDROID: return "android";
    case engine::DevicePlatform::IOS: return "ios";
    case engine::DevicePlatform::DESKTOP: return "unknown";
  }
  return "unknown";
}

// Reads Tollbeam::identifier unchecked, so the library must be started and the advertising answer
// must be in. With tracking off, idfa is left without a value.
AccessData MakeRecord(bool isInstall) {
  const Identifier& identifier = *Tollbeam::identifier;
  AccessData record;
  record.cc = engine::DeviceInfo::GetRegionCode();
  record.platform = PlatformName();
  record.packageName = engine::DeviceInfo::GetBundleId();
  record.cuid = identifier.CustomUser();
  record.idfv = identifier.ForVendor();
  if (identifier.TrackingEnabled()) record.idfa = identifier.ForAdvertising();
  record.accessType = isInstall ? "install" : "access";
  return record;
}

}  // namespace

Accessor::Accessor() {
  engine::Log::Info("[TOLLBEAM] ACCESSOR");
  URL = engine::PublisherServer::BaseUrl() + "/client/access";
  // Room for "[TOLLBEAM] ERROR: " and any status, so even the first failure's line allocates nothing.
  constexpr size_t kErrorLineRoom = 32;
  errorLine_.reserve(kErrorLineRoom);
  engine::KeyValueStore& store = engine::KeyValueStore::Current();
  // The HasKey test leaves a machine that has never reported without a stored value, so its first
  // report still counts as an install.
  if (!IsPhone() && store.HasKey(kLastAccessKey)) store.SetString(kLastAccessKey, "TEST");
}

Accessor::~Accessor() {
  // The post's callback holds this object, so a pending request must not outlive it. At the end of
  // a run the engine may be gone first, and then there is no client to ask.
  if (request_ && engine::Engine::HasCurrent()) engine::HttpClient::Current().Cancel(request_);
}

void Accessor::Access() {
  std::string last = engine::KeyValueStore::Current().GetString(kLastAccessKey, "new");
  // The fallback "new" means that no date is stored. It equals no date either, so a first run also
  // gets past the check below.
  isInstall = last == "new";
  bool accessedToday = engine::DeviceInfo::GetUtcShortDate() == last;
  engine::Log::Info(engine::Format("[TOLLBEAM] Did Access Today? {0}", accessedToday));
  if (!accessedToday) PostReport();
}

void Accessor::PostReport() {
  if (!engine::PublisherServer::IsEnabled()) {
    // A rehearsal run: the record stays unsent, so the next real start reports it.
    engine::Log::Info("[TOLLBEAM] No publisher server on this run; nothing is posted");
    return;
  }
  engine::Log::Info("[TOLLBEAM] Posting V2 " + URL);
  std::string body = MakeRecord(isInstall).ToJson();
  bodyBuffer.assign(body.begin(), body.end());
  Post();
}

void Accessor::Post() {
  game::RunTrace::Write("access", {{"status", "posting"}, {"accessType", isInstall ? "install" : "access"}});
  request_ = engine::HttpClient::Current().Post(URL, bodyBuffer, engine::HttpClient::JsonHeaders(),
                                                [this](const engine::HttpResponse& response) { OnPostDone(response); });
}

void Accessor::OnPostDone(const engine::HttpResponse& response) {
  // Zero means no post in flight; cleared first, so the destructor does not cancel a finished
  // request.
  request_ = 0;
  int code = static_cast<int>(response.responseCode);
  if (response.isNetworkError || response.isHttpError) {
    game::RunTrace::Write("access", {{"status", "error"}, {"code", code}});
    // Failures one to three raise the count to 1, 2 and 3 and wait 3, 6 and 9 seconds. The fourth
    // finds the count at 3 and stops, so a report makes four posts at most.
    if (retryCount >= RETRY_THRESHOLD) return;
    ++retryCount;
    engine::FormatInto(errorLine_, "[TOLLBEAM] ERROR: {0}", {code});
    engine::Log::Info(errorLine_);
    RetryAfter(static_cast<float>(retryCount) * kRetryStepSeconds, retryWait_.Token());
    return;
  }
  game::RunTrace::Write("access", {{"status", "success"}, {"code", code}});
  engine::Log::Info(engine::Format("[TOLLBEAM] SUCCESSFUL: {0}", code));
  // The date is read when the answer arrives, so a post answered after UTC midnight counts for the
  // new day.
  engine::KeyValueStore::Current().SetString(kLastAccessKey, engine::DeviceInfo::GetUtcShortDate());
  bodyBuffer.clear();
  bodyBuffer.shrink_to_fit();
}

engine::Routine Accessor::RetryAfter(float seconds, engine::CancellationToken token) {
  co_await engine::DelayRealtime(seconds, token);
  Post();
}

}  // namespace publisher
