// The publisher's one gateway to the ad-mediation SDK: starts it with the account key and the
// custom user id, gives consent and the privacy string, brings up banner, interstitial and
// rewarded video in the configured order, keeps one interstitial and one rewarded video
// loaded (a failed load retries after 2, 4, 8 ... s of game time), shows them when asked and
// forwards paid revenue to the attribution SDK when the build has it. A second manager
// destroys its own object.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/AssetRef.h"
#include "platform/motion/Routine.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/AttributionLookup.h"
#include "publisher/AdLoadingOrder.h"
#include "publisher/QuorvaneAdUnitID.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace publisher {

class AdsManager : public engine::Component {
  SS_OBJECT(AdsManager, engine::Component)

 public:
  static AdsManager* instance;

  static constexpr const char* ATTRIBUTION_TYPE = "QuorvaneAttribution";
  static constexpr const char* ATTRIBUTION_AD_DATA_TYPE = "QuorvaneAttributionAdData";

  AdsManager();
  void Fields(engine::FieldVisitor& v) override;

  bool IsInterstitialReady() const;
  bool IsRewardedReady() const;
  void ShowInterstitial();
  // `onRewarded` runs once the video has been watched to its reward; never when nothing was
  // ready to show.
  void ShowRewardedVideo(std::function<void()> onRewarded);
  void ShowBanner();
  void HideBannder();

  bool IsInterstitialValid() const;
  bool IsRewardedValid() const;
  bool IsBannerValid() const;

  // The wait in seconds before the next load after `attempt` failures in a row: 2^attempt,
  // computed in floating point so that any number of failures gives a finite wait.
  static float RetryDelay(int attempt);

  std::string privacyString;
  engine::AdEvent<const std::string&> OnPrivacyStringSet;

  // Designer data.
  bool showBannerOnLoad = false;
  AdLoadingOrder adLoadingOrder = AdLoadingOrder::Banner_Inter_Reward;
  float delay = 3.0f;
  engine::Ref<engine::GameObject> pannelLoading;
  engine::Asset<QuorvaneAdUnitID> adUnitIDs;

  // Kept by the code.
  std::function<void()> onRewarded;
  bool isBannerCreated = false;
  engine::AttributionLookup::AdDataSender _sendAdDataMethodInfo;
  std::array<engine::AdInfo, 1> _adInfoParam;
  int retryAttempt_IS = 0;
  int retryAttempt_RV = 0;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  static std::string CustomUserID();
  const QuorvaneAdUnitID* Ids() const;
  void ValidateAdUnitIDObject();
  void OnSdkInitialized(const engine::SdkConfiguration& configuration);
  engine::Routine CheckConsentStatus();
  engine::Routine DelayedAdLoad();
  void BringUp(int kind);
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void LoadInterstitial();
  void LoadRewardedAd();
  engine::Routine RetryLoad(int kind, float wait);
  void OnLoadFailed(int kind);
  void OnInterstitialClosed(const char* what);
  void OnRevenuePaid(const std::string& adUnitID, const engine::AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent();
  void Subscribe(engine::AdConnection connection) { connections_.push_back(std::move(connection)); }

  engine::Ref<QuorvaneAdUnitID> found_;
  std::vector<engine::AdConnection> connections_;
};

}  // namespace publisher
