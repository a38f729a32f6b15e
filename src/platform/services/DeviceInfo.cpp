// Device facts: the device id file, the settings behind the advertising id, locale and clock.
#include "platform/services/DeviceInfo.h"

#include <locale.h>
#include <sys/random.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "platform/core/Log.h"
#include "platform/services/DataDirectory.h"

namespace engine {

namespace {

// Answers questions about the device from one process-wide DeviceState and the environment. The
// state takes its advertising settings from the environment on first use and SetAdvertising
// replaces them, while the platform and time overrides win over the real values. The device id is
// read from the data folder, or made and written there, and then cached for that folder.
// GetUtcDate and GetUtcShortDate build on GetUnixTime, so a time override moves them too.
constexpr const char* kDefaultBundleId = "com.snatchstreet.game";
constexpr size_t kDeviceIdLength = 32;

struct DeviceState {
  std::string idFolder;  // the data folder the cached id belongs to
  std::string deviceId;
  std::optional<std::string> advertisingId;
  bool trackingEnabled = false;
  std::optional<int64_t> timeOverride;
  std::optional<DevicePlatform> platformOverride;
};

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

DeviceState& State() {
  static DeviceState state = [] {
    DeviceState s;
    if (std::string id = Environment("SNATCH_STREET_ADVERTISING_ID"); !id.empty()) s.advertisingId = id;
    s.trackingEnabled = Environment("SNATCH_STREET_TRACKING") == "1";
    return s;
  }();
  return state;
}

bool IsDeviceId(const std::string& text) {
  if (text.size() != kDeviceIdLength) return false;
  for (char c : text) {
    // isxdigit also accepts A to F, hence the second test.
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string NewDeviceId() {
  unsigned char bytes[kDeviceIdLength / 2];
  // The kernel's generator: the same randomness a crypto library would seed from, without
  // starting one up for a single id.
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // No system randomness: the clock still makes a distinct id.
    uint64_t now = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // The 64-bit count has to fill sixteen bytes: i % 8 starts again at byte 8, so the second half
    // of the id repeats the first.
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(now >> ((i % 8) * 8));
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    id += kHex[b >> 4];
    id += kHex[b & 0x0f];
  }
  return id;
}

std::string ReadDeviceId(const std::string& file) {
  std::ifstream in(file);
  std::string id;
  std::getline(in, id);
  // A missing file leaves this empty, which IsDeviceId turns down, so GetDeviceId then makes an
  // id.
  return id;
}

// Written through a temporary file, so a killed process never leaves half an id.
bool WriteDeviceId(const std::string& file, const std::string& id) {
  std::string temporary = file + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << id << '\n';
    // The flush brings out a failed write, such as on a full disk, before the rename can replace
    // the old file.
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  return !error;
}

}  // namespace

DevicePlatform DeviceInfo::GetPlatform() {
  if (State().platformOverride) return *State().platformOverride;
#if defined(__ANDROID__)
  return DevicePlatform::ANDROID;
#elif defined(TARGET_OS_IOS) && TARGET_OS_IOS
  return DevicePlatform::IOS;
#else
  return DevicePlatform::DESKTOP;
#endif
}

std::string DeviceInfo::GetDeviceId() {
  DeviceState& state = State();
  const std::string& folder = DataDirectory::Get();
  // The folder is compared too, since DataDirectory::Set may have moved it after the id was
  // cached, and each folder has its own id file.
  if (state.idFolder == folder && !state.deviceId.empty()) return state.deviceId;
  std::string file = folder + "/device-id";
  std::string id = ReadDeviceId(file);
  if (!IsDeviceId(id)) {
    if (std::filesystem::exists(file)) Log::Warning("[DeviceInfo] " + file + " holds no device id; a new one is made");
    id = NewDeviceId();
    if (!WriteDeviceId(file, id))
      Log::Error("[DeviceInfo] cannot write " + file + "; the device id lasts for this run only");
  }
  // Cached even when the write failed, so later calls in this run give the same id and not another
  // new one.
  state.idFolder = folder;
  state.deviceId = id;
  return id;
}

bool DeviceInfo::SupportsAdvertisingId() { return State().advertisingId.has_value(); }

std::string DeviceInfo::GetAdvertisingId() { return State().advertisingId.value_or(std::string()); }

bool DeviceInfo::IsTrackingEnabled() { return State().trackingEnabled; }

// An empty id still counts as set: SupportsAdvertisingId then gives true and GetAdvertisingId an
// empty string.
void DeviceInfo::SetAdvertising(std::string advertisingId, bool trackingEnabled) {
  State().advertisingId = std::move(advertisingId);
  State().trackingEnabled = trackingEnabled;
}

std::string DeviceInfo::GetBundleId() {
  // Read on every call, unlike the advertising settings, which State reads once.
  std::string fromEnvironment = Environment("SNATCH_STREET_BUNDLE_ID");
  return fromEnvironment.empty() ? std::string(kDefaultBundleId) : fromEnvironment;
}

std::string DeviceInfo::GetRegionCode() {
  std::string locale = Environment("LC_ALL");
  if (locale.empty()) locale = Environment("LANG");
  return RegionCodeOf(locale);
}

std::string DeviceInfo::RegionCodeOf(std::string_view locale) {
  size_t start = locale.find('_');
  if (start == std::string_view::npos) return {};
  size_t end = locale.find_first_of(".@", start + 1);
  // For "de_DE@euro" start is 2 and end is 5, so two characters from position 3 are taken: "DE".
  // Without a '.' or '@', npos as the length takes the rest of the text.
  std::string_view region = locale.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
  // Two letters ("US") or a numeric region ("419").
  bool letters = region.size() == 2;
  bool digits = region.size() == 3;
  // The length lets at most one of the two flags start true, and a character can only clear it, so
  // "U1" and "41" both give an empty code.
  for (char c : region) {
    letters = letters && std::isalpha(static_cast<unsigned char>(c));
    digits = digits && std::isdigit(static_cast<unsigned char>(c));
  }
  if (!letters && !digits) return {};
  std::string code(region);
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code;
}

int64_t DeviceInfo::GetUnixTime() {
  if (State().timeOverride) return *State().timeOverride;
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string DeviceInfo::GetUtcDate() { return UtcDateOf(GetUnixTime()); }

std::string DeviceInfo::UtcDateOf(int64_t unixTime) {
  std::time_t time = static_cast<std::time_t>(unixTime);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

std::string DeviceInfo::GetUtcShortDate() { return ShortDateOf(GetUnixTime(), ""); }

std::string DeviceInfo::ShortDateOf(int64_t unixTime, const std::string& locale) {
  // The date is written through a locale object made for this call, so the locale of the whole
  // process stays as it was.
  locale_t timeLocale = newlocale(LC_TIME_MASK, locale.c_str(), static_cast<locale_t>(nullptr));
  if (!timeLocale) timeLocale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
  std::time_t time = static_cast<std::time_t>(unixTime);
  std::tm utc{};
  gmtime_r(&time, &utc);
  // Zeroed, so the answer is an empty string should even the "C" locale not be made.
  char text[64] = {};
  if (timeLocale) {
    strftime_l(text, sizeof text, "%x", &utc, timeLocale);
    freelocale(timeLocale);
  }
  return text;
}

void DeviceInfo::SetPlatformOverride(std::optional<DevicePlatform> platform) { State().platformOverride = platform; }

void DeviceInfo::SetTimeOverride(std::optional<int64_t> unixTime) { State().timeOverride = unixTime; }

}  // namespace engine
