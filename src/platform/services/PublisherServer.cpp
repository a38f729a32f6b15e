// The publisher server's base URL: the platform default, the environment, or a setter.
#include "platform/services/PublisherServer.h"

#include "platform/core/Log.h"
#include "platform/services/DeviceInfo.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

constexpr const char* kEnvironmentName = "SNATCH_STREET_PUBLISHER_URL";
// The publisher's server for phones; a build for a store sets its own through the environment
// of its build, so no address is fixed in the code beyond this placeholder.
constexpr const char* kPhoneDefault = "https://access.snatchstreet.example";
constexpr const char* kDesktopDefault = "http://localhost:8888";

std::optional<std::string>& Override() {
  static std::optional<std::string> value;
  return value;
}

bool& Enabled() {
  static bool enabled = true;
  return enabled;
}

std::string_view WithoutSlash(std::string_view url) {
  if (!url.empty() && url.back() == '/') url.remove_suffix(1);
  return url;
}

std::string_view Default() {
  if (const char* fromEnvironment = std::getenv(kEnvironmentName); fromEnvironment && *fromEnvironment) {
    if (PublisherServer::IsValidBaseUrl(fromEnvironment)) return WithoutSlash(fromEnvironment);
    Log::Warning(std::string("[PublisherServer] ") + kEnvironmentName + " is not a base URL such as " +
                 "http://127.0.0.1:8888; the default is used");
  }
  return DeviceInfo::GetPlatform() == DevicePlatform::DESKTOP ? kDesktopDefault : kPhoneDefault;
}

bool IsHostCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '[' || c == ']' || c == ':';
}

}  // namespace

std::string PublisherServer::BaseUrl() {
  std::string url;
  BaseUrlInto(url);
  return url;
}

void PublisherServer::BaseUrlInto(std::string& url) {
  if (Override()) {
    url.assign(*Override());
  } else {
    url.assign(Default());
  }
}

void PublisherServer::SetBaseUrl(std::string_view url) {
  if (url.empty()) {
    Override().reset();
  } else {
    Override() = std::string(WithoutSlash(url));
  }
}

void PublisherServer::SetEnabled(bool enabled) { Enabled() = enabled; }

bool PublisherServer::IsEnabled() { return Enabled(); }

bool PublisherServer::IsValidBaseUrl(std::string_view url) {
  size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return false;
  std::string_view scheme = url.substr(0, schemeEnd);
  if (scheme != "http" && scheme != "https") return false;
  std::string_view rest = url.substr(schemeEnd + 3);
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  if (rest.empty() || rest.front() == ':') return false;
  for (char c : rest) {
    if (!IsHostCharacter(c)) return false;
  }
  return true;
}

}  // namespace engine
