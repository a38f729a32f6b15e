// Internet reachability. On this machine the network counts as reachable when an interface
// other than loopback is up and has an address. SNATCH_STREET_OFFLINE=1 in the environment
// forces offline (to try the offline guard); tests and tools may force either way at run time.
// The machine's answer is looked up again every second off the game's thread, so asking costs
// a frame nothing and may be a second late.
#pragma once

#include <optional>

namespace engine {

class Network {
 public:
  // True when the internet can be reached (by mobile data or a local network), as last seen.
  static bool IsReachable();
  // Forces the answer (none: ask the machine again).
  static void SetReachable(std::optional<bool> reachable);
  // The machine's own answer now, whatever is forced (a round trip to the kernel).
  static bool HasConnectedInterface();
};

}  // namespace engine
