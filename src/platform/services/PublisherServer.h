// Where the publisher's own server is reached: the base URL (scheme, host and port) that the
// daily access report and the analytics outbox post to. On phones it is the publisher's server
// over HTTPS (a setting); on this machine a server on the local machine, port 8888, over plain
// HTTP. SNATCH_STREET_PUBLISHER_URL or the game's --publisher-url replaces it.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class PublisherServer {
 public:
  // "http://localhost:8888" here, unless a setting says otherwise; never ends with "/".
  static std::string BaseUrl();
  // The same into `url`, which keeps its storage (for a recurring request).
  static void BaseUrlInto(std::string& url);
  // Replaces the base URL (an empty one returns to the default). The caller checks it first.
  static void SetBaseUrl(std::string_view url);
  // "http://" or "https://", a host, an optional port and at most a "/" after it.
  static bool IsValidBaseUrl(std::string_view url);
  // Off for runs that rehearse the game rather than play it (the bot's stage checks, tests of
  // the game alone): nothing is posted, and what waits to be sent stays for a real run.
  static void SetEnabled(bool enabled);
  static bool IsEnabled();
};

}  // namespace engine
