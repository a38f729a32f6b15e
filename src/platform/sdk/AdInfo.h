// The records that the ad-mediation SDK hands to its event handlers: the ad's info (with the
// revenue of a paid impression), a failure, a reward and the SDK's configuration.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

enum class AdFormat { BANNER = 0, INTERSTITIAL = 1, REWARDED = 2 };

struct AdInfo {
  std::string adUnitIdentifier;
  AdFormat format = AdFormat::INTERSTITIAL;
  std::string networkName;
  // The house game the creative advertises.
  std::string creativeName;
  // In US dollars; 0 until the impression is paid.
  double revenue = 0.0;

  // Room for ids and names this long, so an info filled again and again allocates nothing.
  void ReserveNames(size_t room) {
    adUnitIdentifier.reserve(room);
    networkName.reserve(room);
    creativeName.reserve(room);
  }
};

struct AdErrorInfo {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct SdkConfiguration {
  std::string countryCode;
  bool consentDialogApplies = false;
};

}  // namespace engine
