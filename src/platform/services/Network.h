// Internet reachability. This machine has no radio to ask, so reachability is a flag: on by
// default, off when SNATCH_STREET_OFFLINE is set in the environment, and switchable at run time
// (tests, the development tools) to try the offline guard.
#pragma once

namespace engine {

class Network {
 public:
  // True when the internet can be reached (by mobile data or a local network).
  static bool IsReachable();
  static void SetReachable(bool reachable);
};

}  // namespace engine
