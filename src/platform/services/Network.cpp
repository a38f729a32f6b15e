// Reachability from the machine's network interfaces, with the forced answer on top.
#include "platform/services/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stop_token>
#include <thread>

namespace engine {

namespace {
std::optional<bool>& Forced() {
  static std::optional<bool> forced = []() -> std::optional<bool> {
    const char* offline = std::getenv("SNATCH_STREET_OFFLINE");
    if (offline && *offline && *offline != '0') return false;
    return std::nullopt;
  }();
  return forced;
}

bool IsConnected(const ifaddrs& entry) {
  if (!entry.ifa_addr) return false;
  const int family = entry.ifa_addr->sa_family;
  const bool up = (entry.ifa_flags & IFF_UP) && (entry.ifa_flags & IFF_RUNNING);
  return up && !(entry.ifa_flags & IFF_LOOPBACK) && (family == AF_INET || family == AF_INET6);
}

// The machine's answer, looked up once on the caller's thread and then kept fresh every second
// by a thread of its own, as a phone's system keeps its reachability flag: reading the
// interfaces is a round trip to the kernel (60-300 us), too long for a frame that posts a request.
class InterfaceWatch {
 public:
  bool Connected() {
    std::call_once(started_, [this] {
      connected_ = Network::HasConnectedInterface();
      watcher_ = std::jthread([this](std::stop_token stop) { Watch(stop); });
    });
    return connected_.load(std::memory_order_relaxed);
  }

 private:
  static constexpr std::chrono::seconds kRefresh{1};

  void Watch(std::stop_token stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    for (;;) {
      // Wakes only to stop; otherwise a second later.
      wake_.wait_for(lock, stop, kRefresh, [] { return false; });
      if (stop.stop_requested()) return;
      connected_.store(Network::HasConnectedInterface(), std::memory_order_relaxed);
    }
  }

  std::once_flag started_;
  std::atomic<bool> connected_{false};
  std::condition_variable_any wake_;
  // Last: stopped and joined before the rest goes.
  std::jthread watcher_;
};

InterfaceWatch& Interfaces() {
  static InterfaceWatch watch;
  return watch;
}
}  // namespace

bool Network::IsReachable() { return Forced() ? *Forced() : Interfaces().Connected(); }

void Network::SetReachable(std::optional<bool> reachable) { Forced() = reachable; }

bool Network::HasConnectedInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool connected = false;
  for (const ifaddrs* entry = list; entry && !connected; entry = entry->ifa_next) connected = IsConnected(*entry);
  freeifaddrs(list);
  return connected;
}

}  // namespace engine
