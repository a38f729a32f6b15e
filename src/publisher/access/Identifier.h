// The device's identifiers for the daily access report: the unique device id, the advertising
// id with the user's tracking choice (asked of the platform at start), and the custom user id
// that the analytics and attribution layers share, made once and kept under "PREF_IDCU".
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace publisher {

class Identifier {
 public:
  explicit Identifier(std::function<void()> onReady) : onIdentifierReady(std::move(onReady)) {}

  // Asks the platform for the advertising id; the callback runs once it has answered.
  void initialize();

  bool IsIdentifierReady() const { return isIdentifierReady; }
  std::string ForVendor() const;
  const std::string& ForAdvertising() const { return forAdvertising; }
  // Made from the device id and the Unix time on first use, then always the stored one.
  std::string CustomUser() const;
  bool TrackingEnabled() const;
  void SetTrackingEnabled(bool enabled);

  // MD5 of the UTF-8 bytes of `text` as 32 lowercase hexadecimal digits.
  static std::string HashMd5(std::string_view text);

 private:
  void OnAdvertisingAnswer(std::string identifier, bool trackingAllowed, const std::string& error);

  bool isIdentifierReady = false;
  std::function<void()> onIdentifierReady;
  std::string forAdvertising;
};

}  // namespace publisher
