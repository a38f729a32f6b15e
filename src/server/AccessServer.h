// The publisher's access server: POST /client/access (a daily access report) and
// POST /client/events (a batch of analytics events), each checked strictly and answered only
// once stored; GET /stats/daily and GET /stats/funnel, read-only JSON for the publisher.
// Built on cpp-httplib: Debian packages it, it is a small, well-kept HTTP/1.1 server with a
// thread pool and keep-alive, and its handlers are plain functions, which is all this needs.
#pragma once

#include "server/GroupCommitter.h"
#include "server/Storage.h"

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace server {

class AccessServer {
 public:
  explicit AccessServer(Storage& storage);
  ~AccessServer();
  AccessServer(const AccessServer&) = delete;
  AccessServer& operator=(const AccessServer&) = delete;

  // Listens on host:port (port 0: a free one); false when the address cannot be bound.
  bool Bind(const std::string& host, int port);
  int Port() const { return port_; }
  // Serves until Stop; returns once the last request has been answered.
  void Run();
  // True from the moment Run serves until it returns.
  bool IsRunning() const;
  // From any thread (a signal watcher, a test).
  void Stop();

 private:
  void AddRoutes();

  Storage& storage_;
  GroupCommitter committer_;
  std::unique_ptr<httplib::Server> http_;
  int port_ = 0;
  int listener_ = -1;
};

}  // namespace server
