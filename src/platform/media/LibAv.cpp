// Opening the FFmpeg libraries by their versioned names and looking up the decoder's functions.
#include "platform/media/LibAv.h"

#include "platform/core/Log.h"

#include <dlfcn.h>

#include <string>

namespace engine {

namespace {

#define SS_LIBAV_NAME(name, major) "lib" #name ".so." AV_STRINGIFY(major)
constexpr const char* kAvutil = SS_LIBAV_NAME(avutil, LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kAvcodec = SS_LIBAV_NAME(avcodec, LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = SS_LIBAV_NAME(avformat, LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kSwscale = SS_LIBAV_NAME(swscale, LIBSWSCALE_VERSION_MAJOR);
#undef SS_LIBAV_NAME

// Opens the four libraries and fills `av`; the first failure's reason, or empty.
std::string Load(LibAv& av) {
  void* avutil = dlopen(kAvutil, RTLD_NOW | RTLD_LOCAL);
  void* avcodec = avutil ? dlopen(kAvcodec, RTLD_NOW | RTLD_LOCAL) : nullptr;
  void* avformat = avcodec ? dlopen(kAvformat, RTLD_NOW | RTLD_LOCAL) : nullptr;
  void* swscale = avformat ? dlopen(kSwscale, RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (!swscale) return dlerror();
#define SS_LIBAV_LOOK_UP(library, function)                                         \
  av.function = reinterpret_cast<decltype(av.function)>(dlsym(library, #function)); \
  if (!av.function) return "lib" #library " has no " #function;
  SS_LIBAV_FUNCTIONS(SS_LIBAV_LOOK_UP)
#undef SS_LIBAV_LOOK_UP
  return {};
}

}  // namespace

const LibAv* LibAv::Get() {
  // The libraries stay loaded for the life of the process.
  static const LibAv* loaded = [] {
    static LibAv av;
    std::string failure = Load(av);
    if (failure.empty()) return &av;
    Log::Error("[Video] The movie libraries cannot be loaded (" + failure + "); no movie plays");
    return static_cast<LibAv*>(nullptr);
  }();
  return loaded;
}

}  // namespace engine
