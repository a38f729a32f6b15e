// Which files have been synced to the device: every fdatasync of this test program is seen
// (and passed on), and a test asks whether a file or folder was among them since it started
// looking. What a power cut keeps is what was synced.
#pragma once

#include <string>

namespace testing_support {

class DeviceSyncs {
 public:
  // Starts looking; forgets what was synced before.
  DeviceSyncs();
  ~DeviceSyncs();
  DeviceSyncs(const DeviceSyncs&) = delete;
  DeviceSyncs& operator=(const DeviceSyncs&) = delete;

  // True when `path` (a file or a folder) has been synced since this object was made.
  bool Synced(const std::string& path) const;
};

}  // namespace testing_support
