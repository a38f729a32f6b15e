// Routes, answers and the JSON of the stats.
#include "server/AccessServer.h"

#include "server/RequestValidator.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>

#include <chrono>

namespace server {

namespace {

using Json = nlohmann::ordered_json;

// Enough workers that 64 keep-alive connections never queue behind each other.
constexpr size_t kWorkers = 64;
// A high count lets one connection carry many requests before the server closes it.
constexpr int kKeepAliveRequests = 100000;
constexpr time_t kReadTimeoutSeconds = 5;
// A game posts once a day, so an idle connection is let go soon (and a stop is quick).
constexpr time_t kKeepAliveIdleSeconds = 1;

// Whole seconds since the Unix epoch by the server's own clock, which the post routes hand to the
// validator.
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Answer(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

// A refusal with status 0 means that the request was accepted, so this is called only with a
// nonzero status.
void Refuse(httplib::Response& response, const Refusal& refusal) {
  Answer(response, refusal.status, Json{{"error", refusal.reason}});
}

Json CountsJson(const DayCounts& c) {
  return Json{{"installs", c.installs}, {"accesses", c.accesses}, {"devices", c.devices}};
}

// Merges three row lists into one object per day. The totals come first and so set the order of
// the days; the country and platform rows are then filed under their day. A total of 2 installs, 5
// accesses and 6 devices gives a day with those three members and two objects waiting to be
// filled.
Json DailyJson(const DailyStats& stats) {
  Json days = Json::array();
  // Finds the day's object or appends a new one. An append can move the array's elements, so a
  // returned reference must be used before the next call.
  auto findDay = [&](const std::string& day) -> Json& {
    for (Json& d : days) {
      if (d["day"] == day) return d;
    }
    days.push_back(Json{{"day", day}});
    return days.back();
  };
  for (const DailyRow& row : stats.totals) {
    Json& day = findDay(row.day);
    day.update(CountsJson(row.counts));
    // Made even when no breakdown row follows, so that a day from the totals shows {} and not a
    // missing member.
    day["countries"] = Json::object();
    day["platforms"] = Json::object();
  }
  for (const DailyRow& row : stats.byCountry) findDay(row.day)["countries"][row.key] = CountsJson(row.counts);
  for (const DailyRow& row : stats.byPlatform) findDay(row.day)["platforms"][row.key] = CountsJson(row.counts);
  return Json{{"days", days}};
}

Json FunnelJson(const std::vector<FunnelRow>& rows) {
  Json stages = Json::array();
  for (const FunnelRow& r : rows) {
    stages.push_back(Json{{"stage", r.stage}, {"players", r.players}, {"tries", r.tries}, {"clears", r.clears}});
  }
  return Json{{"stages", stages}};
}

}  // namespace

AccessServer::AccessServer(Storage& storage)
    : storage_(storage), committer_(storage), http_(std::make_unique<httplib::Server>()) {
  // The library takes ownership of the pool it gets here and deletes it when listening ends.
  http_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  http_->set_keep_alive_max_count(kKeepAliveRequests);
  http_->set_read_timeout(kReadTimeoutSeconds, 0);
  http_->set_keep_alive_timeout(kKeepAliveIdleSeconds);
  // Headers and body leave in separate writes; without this, Nagle's rule holds the body back
  // until the client's delayed ACK (some 40 ms a request).
  http_->set_tcp_nodelay(true);
  // This callback replaces the library's own default, so address reuse has to be set here; it lets
  // a restarted server bind while old connections are still in TIME_WAIT. The socket is also kept,
  // because Bind needs it to raise the backlog.
  http_->set_socket_options([this](socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listener_ = socket;
  });
  // The library has one body limit for the whole server, so it is set for the events route; the
  // access route applies MAX_ACCESS_BODY itself.
  http_->set_payload_max_length(RequestValidator::MAX_EVENTS_BODY);
  AddRoutes();
}

AccessServer::~AccessServer() { Stop(); }

void AccessServer::AddRoutes() {
  http_->Post("/client/access", [this](const httplib::Request& request, httplib::Response& response) {
    // Status 0 means no objection so far. The body is parsed only if the envelope passed, and the
    // first refusal is the one the client sees.
    Refusal refusal = RequestValidator::CheckEnvelope(request.get_header_value("Content-Type"), request.body.size(),
                                                      RequestValidator::MAX_ACCESS_BODY);
    WriteBatch batch;
    batch.accesses.emplace_back();
    if (!refusal.status) refusal = RequestValidator::ReadAccess(request.body, Now(), batch.accesses.back());
    if (refusal.status) return Refuse(response, refusal);
    // The client gets 201 only after Submit has reported success; on false it gets 503 and can
    // post the same record again.
    if (!committer_.Submit(std::move(batch))) return Answer(response, 503, Json{{"error", "not stored; try again"}});
    Answer(response, 201, Json{{"stored", 1}});
  });
  http_->Post("/client/events", [this](const httplib::Request& request, httplib::Response& response) {
    Refusal refusal = RequestValidator::CheckEnvelope(request.get_header_value("Content-Type"), request.body.size(),
                                                      RequestValidator::MAX_EVENTS_BODY);
    WriteBatch batch;
    if (!refusal.status) refusal = RequestValidator::ReadEvents(request.body, Now(), batch.events);
    if (refusal.status) return Refuse(response, refusal);
    // Counted before the move below, after which the batch's contents can no longer be relied on.
    size_t count = batch.events.size();
    if (!committer_.Submit(std::move(batch))) return Answer(response, 503, Json{{"error", "not stored; try again"}});
    Answer(response, 201, Json{{"stored", count}});
  });
  // Handlers run on the pool's threads, so this read can overlap with other requests. It goes
  // straight to storage_, while the posts go through committer_.
  http_->Get("/stats/daily", [this](const httplib::Request&, httplib::Response& response) {
    Answer(response, 200, DailyJson(storage_.ReadDailyStats()));
  });
  http_->Get("/stats/funnel", [this](const httplib::Request&, httplib::Response& response) {
    Answer(response, 200, FunnelJson(storage_.ReadFunnel()));
  });
}

bool AccessServer::Bind(const std::string& host, int port) {
  // Port 0 lets the system pick a free port, and port_ then holds the real number. A failed bind
  // gives -1, which makes the result false.
  port_ = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
  // The library listens with a backlog of 5: a burst of new connections would see SYNs dropped
  // and retried a second later. Listening again on the socket raises the backlog.
  if (port_ > 0 && listener_ >= 0) ::listen(listener_, SOMAXCONN);
  return port_ > 0;
}

// Needs a successful Bind first, and blocks the calling thread until the server is stopped, so
// Stop has to come from another thread.
void AccessServer::Run() { http_->listen_after_bind(); }

bool AccessServer::IsRunning() const { return http_->is_running(); }

// The destructor calls this too, so it can run again after an explicit stop.
void AccessServer::Stop() {
  if (http_) http_->stop();
}

}  // namespace server
