// Reachability from the machine's network interfaces, with the forced answer on top.
#include "platform/services/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>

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
}  // namespace

bool Network::IsReachable() { return Forced() ? *Forced() : HasConnectedInterface(); }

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
