// Facts about the device that the publisher's services report: the platform, a unique device
// id (made once and kept in the data folder), the advertising id with the user's tracking
// choice, the bundle id, the region of the locale, and the current UTC date and Unix time.
// On this machine the advertising id, tracking and bundle id are settings (environment or the
// setters); a desktop has no advertising id unless one is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DevicePlatform { ANDROID, IOS, DESKTOP };

class DeviceInfo {
 public:
  static DevicePlatform GetPlatform();
  // Tests play a phone; none returns to the platform this was built for.
  static void SetPlatformOverride(std::optional<DevicePlatform> platform);

  // 32 lowercase hexadecimal digits, the same on every start with the same data folder.
  static std::string GetDeviceId();

  // Whether the platform can answer for an advertising id at all (SNATCH_STREET_ADVERTISING_ID
  // set, or SetAdvertising called).
  static bool SupportsAdvertisingId();
  // Empty when there is none.
  static std::string GetAdvertisingId();
  // SNATCH_STREET_TRACKING=1, or the last SetAdvertising; off by default.
  static bool IsTrackingEnabled();
  static void SetAdvertising(std::string advertisingId, bool trackingEnabled);

  // SNATCH_STREET_BUNDLE_ID, or the game's own id.
  static std::string GetBundleId();

  // The region code of the user's locale (LC_ALL, else LANG): "en_US.UTF-8" gives "US"; empty
  // when the locale names no region.
  static std::string GetRegionCode();
  static std::string RegionCodeOf(std::string_view locale);

  // Seconds since 1970-01-01 UTC.
  static int64_t GetUnixTime();
  // Today in UTC as "yyyy-MM-dd".
  static std::string GetUtcDate();
  static std::string UtcDateOf(int64_t unixTime);
  // Today in UTC in the user's short date form (LC_ALL, else LC_TIME, else LANG): "12/25/26"
  // in the C and US forms, "25.12.2026" in the German one.
  static std::string GetUtcShortDate();
  // The UTC date of `unixTime` in the short date form of the named locale ("": the user's);
  // a locale that is not installed writes the C form.
  static std::string ShortDateOf(int64_t unixTime, const std::string& locale);
  // Tests fix the clock; none returns to the system clock.
  static void SetTimeOverride(std::optional<int64_t> unixTime);
};

}  // namespace engine
