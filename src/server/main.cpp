// snatch-access-server: opens the storage, listens, and serves until SIGINT or SIGTERM, then
// answers the requests in hand, stores what they brought and closes the storage.
#include "platform/services/DataDirectory.h"
#include "server/AccessServer.h"
#include "server/ServerOptions.h"
#include "server/Storage.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

int main(int argc, char** argv) {
  server::ServerOptions options;
  std::string message;
  switch (server::ParseServerOptions(argc, argv, options, message)) {
    case server::ServerParse::Done: std::fputs(message.c_str(), stdout); return 0;
    case server::ServerParse::Error: std::fprintf(stderr, "%s\n", message.c_str()); return 2;
    case server::ServerParse::Run: break;
  }
  // Every thread started from here on (storage, server, watcher) leaves the stop signals to
  // the watcher below.
  sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  if (options.database.empty()) options.database = engine::DataDirectory::Get() + "/access-server.db";
  std::unique_ptr<server::Storage> storage = server::OpenStorage(options.database, message);
  if (!storage) {
    std::fprintf(stderr, "snatch-access-server: %s\n", message.c_str());
    return 1;
  }
  server::AccessServer access(*storage);
  if (!access.Bind(options.host, options.port)) {
    std::fprintf(stderr, "snatch-access-server: cannot listen on %s:%d\n", options.host.c_str(), options.port);
    return 1;
  }
  std::printf("snatch-access-server: listening on http://%s:%d\n", options.host.c_str(), access.Port());
  std::fflush(stdout);
  std::atomic<bool> served{false};
  std::thread watcher([&access, &served, signals] {
    int received = 0;
    sigwait(&signals, &received);
    // A signal that comes before the server has begun serving would be missed by one Stop.
    while (!served) {
      access.Stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  access.Run();
  served = true;
  // Run also ends when listening fails; the watcher then still waits for its signal.
  pthread_kill(watcher.native_handle(), SIGTERM);
  watcher.join();
  std::printf("snatch-access-server: stopped\n");
  return 0;
}
