// libcurl (Debian's libcurl.so.4, the OpenSSL build the game is compiled against), opened by the
// HTTP worker when it starts rather than by the loader when the game starts: it brings in some
// thirty other shared libraries (TLS, Kerberos, LDAP, SSH, IDN...), whose loading and
// relocation were about half of a headless start before the first frame. Calls go through the
// function table of the one loaded copy.
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

#define SS_CURL_FUNCTIONS(X)  \
  X(curl_global_init)         \
  X(curl_easy_init)           \
  X(curl_easy_cleanup)        \
  X(curl_easy_setopt)         \
  X(curl_easy_getinfo)        \
  X(curl_easy_strerror)       \
  X(curl_slist_append)        \
  X(curl_slist_free_all)      \
  X(curl_multi_init)          \
  X(curl_multi_cleanup)       \
  X(curl_multi_add_handle)    \
  X(curl_multi_remove_handle) \
  X(curl_multi_perform)       \
  X(curl_multi_poll)          \
  X(curl_multi_wakeup)        \
  X(curl_multi_info_read)

struct LibCurl {
#define SS_CURL_POINTER(function) decltype(&::function) function = nullptr;
  SS_CURL_FUNCTIONS(SS_CURL_POINTER)
#undef SS_CURL_POINTER

  // The loaded and initialised library; none when it cannot be opened, with the reason in
  // `failure`. The first call loads it (on the calling thread) and logs nothing.
  static const LibCurl* Get(std::string& failure);
};

}  // namespace engine
