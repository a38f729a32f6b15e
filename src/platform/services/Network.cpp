// The reachability flag.
#include "platform/services/Network.h"

#include <cstdlib>

namespace engine {

namespace {
bool& Reachable() {
  static bool reachable = [] {
    const char* offline = std::getenv("SNATCH_STREET_OFFLINE");
    return !(offline && *offline && *offline != '0');
  }();
  return reachable;
}
}  // namespace

bool Network::IsReachable() { return Reachable(); }

void Network::SetReachable(bool reachable) { Reachable() = reachable; }

}  // namespace engine
