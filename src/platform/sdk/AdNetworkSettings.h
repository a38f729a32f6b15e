// How the house-ad network behaves: its account key, how often and how fast ads fill, how
// long the creatives run and what they pay, and the house games they advertise. One data
// asset ("Settings/Ad Network"); the environment may override the key
// (SNATCH_STREET_AD_SDK_KEY), so a build never carries it in its code.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace engine {

class AdNetworkSettings : public Object {
  SS_OBJECT(AdNetworkSettings, Object)

 public:
  struct HouseGame {
    std::string name;
    std::string tagline;
    Color color{1.0f, 0.44f, 0.26f, 1.0f};
    std::string url;
    void Fields(FieldVisitor& v);
  };

  static constexpr const char* PATH = "Settings/Ad Network";
  static constexpr const char* KEY_VARIABLE = "SNATCH_STREET_AD_SDK_KEY";

  void Fields(FieldVisitor& v) override;

  // The key from the environment when set there, else the asset's.
  std::string GetSdkKey() const;

  std::string sdkKey;
  // Seconds from initialise to the initialised event.
  float initLatency = 0.2f;
  // The chance that a load fills (0 to 1).
  float fillRate = 1.0f;
  // Seconds from a load to its result.
  float loadLatency = 0.5f;
  // The first this many loads of each kind fail whatever the fill rate (to try the retries).
  int failFirstLoads = 0;
  // Seconds a shown interstitial runs, and after which its close button appears.
  float interstitialLength = 5.0f;
  float interstitialCloseDelay = 3.0f;
  // Seconds a rewarded video must be watched for its reward.
  float rewardedLength = 15.0f;
  // Dollars per impression.
  float interstitialRevenue = 0.012f;
  float rewardedRevenue = 0.025f;
  float bannerRevenue = 0.0008f;
  // Seeds the fill draws, so a run with the same settings fills the same way.
  int seed = 1;
  std::vector<HouseGame> houseGames;
};

}  // namespace engine
