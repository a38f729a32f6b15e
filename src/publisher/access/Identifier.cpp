// Device identifiers and the custom user id.
#include "publisher/access/Identifier.h"

#include "platform/core/TextFormat.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Md5.h"

namespace publisher {

namespace {

// Answers the identifier questions from the device services and the key-value store. Starting it
// runs one path, OnAdvertisingAnswer, whether or not the platform has advertising ids, and that
// path ends in the ready callback. The tracking choice and the custom user id live in the store
// and so survive a restart, while the advertising id is held in memory only.
constexpr const char* kCustomUserKey = "PREF_IDCU";
constexpr const char* kTrackingKey = "PREF_TRACKING_ENABLED";
constexpr size_t kHashLength = 32;

const char* PlatformName() {
  switch (engine::DeviceInfo::GetPlatform()) {
    case engine::DevicePlatform::ANDROID: return "Android";
    case engine::DevicePlatform::IOS: return "iOS";
    case engine::DevicePlatform::DESKTOP: return "Linux";
  }
  return "Linux";
}

}  // namespace

void Identifier::initialize() {
  // The platform answers at once on this machine; a phone answers later, through the same path.
  if (!engine::DeviceInfo::SupportsAdvertisingId()) {
    // A platform without advertising ids still becomes ready, with an empty id and tracking off;
    // otherwise the daily report would wait forever.
    OnAdvertisingAnswer("", false, engine::Format("{0} does not support Advertising Identifiers.", PlatformName()));
    return;
  }
  OnAdvertisingAnswer(engine::DeviceInfo::GetAdvertisingId(), engine::DeviceInfo::IsTrackingEnabled(), "");
}

void Identifier::OnAdvertisingAnswer(std::string identifier, bool trackingAllowed, const std::string& /*error*/) {
  forAdvertising = std::move(identifier);
  SetTrackingEnabled(trackingAllowed);
  // Set after the id and the tracking choice and before the callback, because the callback tests
  // this flag and may build the access record at once.
  isIdentifierReady = true;
  if (onIdentifierReady) onIdentifierReady();
}

std::string Identifier::ForVendor() const { return engine::DeviceInfo::GetDeviceId(); }

std::string Identifier::CustomUser() const {
  engine::KeyValueStore& store = engine::KeyValueStore::Current();
  if (!store.HasKey(kCustomUserKey)) {
    store.SetString(kCustomUserKey, HashMd5(ForVendor() + std::to_string(engine::DeviceInfo::GetUnixTime())));
  }
  return store.GetString(kCustomUserKey);
}

// With nothing stored the answer is yes, until the platform's answer overwrites it.
bool Identifier::TrackingEnabled() const { return engine::KeyValueStore::Current().GetInt(kTrackingKey, 1) == 1; }

void Identifier::SetTrackingEnabled(bool enabled) {
  engine::KeyValueStore::Current().SetInt(kTrackingKey, enabled ? 1 : 0);
}

std::string Identifier::HashMd5(std::string_view text) {
  std::string hex = engine::Md5Hex(text);
  // Pads on the left to the full 32 digits: a 30-digit text would gain two leading zeros.
  if (hex.size() < kHashLength) hex.insert(0, kHashLength - hex.size(), '0');
  return hex;
}

}  // namespace publisher
