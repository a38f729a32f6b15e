// The house-ad network's settings asset.
#include "platform/sdk/AdNetworkSettings.h"

#include "platform/data/FieldVisitor.h"

#include <cstdlib>

namespace engine {

// Binds the asset's field names to the members they fill, and picks the account key, with the
// environment taking precedence over the asset.
SS_DEFINE_TYPE(AdNetworkSettings);

void AdNetworkSettings::HouseGame::Fields(FieldVisitor& v) {
  v("name", name);
  v("tagline", tagline);
  v("color", color);
  v("url", url);
}

void AdNetworkSettings::Fields(FieldVisitor& v) {
  v("sdkKey", sdkKey);
  v("initLatency", initLatency);
  v("fillRate", fillRate);
  v("loadLatency", loadLatency);
  v("failFirstLoads", failFirstLoads);
  v("interstitialLength", interstitialLength);
  v("interstitialCloseDelay", interstitialCloseDelay);
  v("rewardedLength", rewardedLength);
  v("interstitialRevenue", interstitialRevenue);
  v("rewardedRevenue", rewardedRevenue);
  v("bannerRevenue", bannerRevenue);
  v("seed", seed);
  v("houseGames", houseGames);
}

std::string AdNetworkSettings::GetSdkKey() const {
  // getenv gives null for an unset variable. One that is set but empty also falls through to the
  // asset's key, so an empty value cannot blank it.
  const char* fromEnvironment = std::getenv(KEY_VARIABLE);
  return fromEnvironment && *fromEnvironment ? std::string(fromEnvironment) : sdkKey;
}

}  // namespace engine
