// Loading the window module on first use.
#include "platform/backend/desktop/WindowModule.h"

#include "platform/backend/sdl/SdlBackendFactory.h"
#include "platform/core/Log.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

constexpr const char* kModuleName = "snatch-street-window.so";

// The folder of the running executable, with its trailing slash ("" when unknown).
std::string ExecutableFolder() {
  char path[PATH_MAX];
  // readlink adds no terminator, so the string is built from the returned length.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  std::string folder(path, static_cast<size_t>(length));
  // Keeps the slash: "/opt/game/run" gives "/opt/game/".
  return folder.substr(0, folder.rfind('/') + 1);
}

// The casts from dlsym check nothing, so these signatures must match the module's functions.
struct WindowEntries {
  bool (*displayAvailable)() = nullptr;
  Backend* (*makeBackend)() = nullptr;
};

// The module's entry points, looked up once; none when it cannot be loaded.
const WindowEntries* Entries() {
  // A failure is remembered too: later calls get null without another try or another log line.
  static const WindowEntries* entries = []() -> const WindowEntries* {
    std::string file = ExecutableFolder() + kModuleName;
    // RTLD_NOW resolves every function at load, so a missing one fails here and not in the middle
    // of a run. The module is never closed, which keeps the entry points valid.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    static WindowEntries found;
    if (module) {
      found.displayAvailable = reinterpret_cast<bool (*)()>(dlsym(module, kWindowDisplayAvailableEntry));
      found.makeBackend = reinterpret_cast<Backend* (*)()>(dlsym(module, kMakeWindowBackendEntry));
    }
    if (!found.displayAvailable || !found.makeBackend) {
      const char* why = dlerror();
      Log::Error("[Backend] The window module " + file + " cannot be loaded (" + (why ? why : "no entry points") + ")");
      return nullptr;
    }
    return &found;
  }();
  return entries;
}

}  // namespace

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    // A variable set to an empty string counts as unset.
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

bool WindowDisplayAvailable() {
  // Asked first, so without a named display the module is not even loaded.
  if (!DisplayNamed()) return false;
  const WindowEntries* entries = Entries();
  return entries && entries->displayAvailable();
}

std::unique_ptr<Backend> MakeWindowBackend() {
  const WindowEntries* entries = Entries();
  // The raw pointer from the module is owned by the caller from here on.
  return entries ? std::unique_ptr<Backend>(entries->makeBackend()) : nullptr;
}

}  // namespace engine
