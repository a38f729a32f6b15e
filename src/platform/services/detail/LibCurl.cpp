// Opening libcurl by its library name, looking up the client's functions and initialising it.
#include "platform/services/detail/LibCurl.h"

#include <dlfcn.h>

namespace engine {

namespace {

// The name libcurl's development package links against (its major version has stayed 4).
constexpr const char* kLibrary = "libcurl.so.4";

// Opens the library and fills `curl`; the failure's reason, or empty.
std::string Load(LibCurl& curl) {
  // Lazy, as the loader binds the game's own libraries: functions are bound on first call.
  void* library = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
  if (!library) return dlerror();
#define SS_CURL_LOOK_UP(function)                                                       \
  curl.function = reinterpret_cast<decltype(curl.function)>(dlsym(library, #function)); \
  if (!curl.function) return std::string(kLibrary) + " has no " #function;
  SS_CURL_FUNCTIONS(SS_CURL_LOOK_UP)
#undef SS_CURL_LOOK_UP
  if (curl.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return "libcurl could not be initialised";
  return {};
}

}  // namespace

const LibCurl* LibCurl::Get(std::string& failure) {
  // The library stays loaded for the life of the process.
  static std::string loadFailure;
  static const LibCurl* loaded = [] {
    static LibCurl curl;
    loadFailure = Load(curl);
    return loadFailure.empty() ? &curl : nullptr;
  }();
  failure = loadFailure;
  return loaded;
}

}  // namespace engine
