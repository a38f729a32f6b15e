// Seeing the program's fdatasync calls: this definition takes the place of the C library's
// for the program and its libraries, records the synced file's path and calls the real one.
#include "platform/services/DeviceSyncs.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <mutex>
#include <set>

namespace testing_support {

namespace {

std::mutex mutex;
bool looking = false;
std::set<std::string> synced;

std::string PathOf(int fd) {
  char path[PATH_MAX];
  ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

}  // namespace

DeviceSyncs::DeviceSyncs() {
  std::lock_guard lock(mutex);
  synced.clear();
  looking = true;
}

DeviceSyncs::~DeviceSyncs() {
  std::lock_guard lock(mutex);
  looking = false;
}

bool DeviceSyncs::Synced(const std::string& path) const {
  std::error_code error;
  std::string canonical = std::filesystem::canonical(path, error).string();
  std::lock_guard lock(mutex);
  return synced.count(error ? path : canonical) > 0;
}

}  // namespace testing_support

extern "C" int fdatasync(int fd) {
  using Sync = int (*)(int);
  static const Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fdatasync"));
  {
    std::lock_guard lock(testing_support::mutex);
    if (testing_support::looking) testing_support::synced.insert(testing_support::PathOf(fd));
  }
  return real(fd);
}
