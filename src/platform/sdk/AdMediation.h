// The ad-mediation SDK as the game sees it, standing in for the phone SDK with a house-ad
// network of our own. It behaves like the real one: everything answers later, through events,
// on the main thread (initialise, load results after a latency, fills by a fill rate, forced
// failures), and shown ads are creatives on screen over the game (AdCreative). One per
// engine; the settings come from the "Settings/Ad Network" asset.
//
// An SDK key that is not 86 characters of the URL-safe Base64 alphabet is reported and the
// SDK never initialises, so every ad stays off.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdCreative.h"
#include "platform/sdk/AdEvent.h"
#include "platform/sdk/AdInfo.h"
#include "platform/sdk/AdNetworkSettings.h"
#include "platform/time/Random.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class BannerPosition { BOTTOM_CENTER, TOP_CENTER };

class AdMediation : public EngineSystem {
 public:
  // The events of one ad format, each with the ad unit id first.
  struct FormatEvents {
    AdEvent<const std::string&, const AdInfo&> loaded;
    AdEvent<const std::string&, const AdErrorInfo&> loadFailed;
    AdEvent<const std::string&, const AdErrorInfo&, const AdInfo&> displayFailed;
    AdEvent<const std::string&, const AdInfo&> displayed;
    AdEvent<const std::string&, const AdInfo&> clicked;
    AdEvent<const std::string&, const AdInfo&> hidden;
    AdEvent<const std::string&, const AdReward&, const AdInfo&> rewardReceived;
    AdEvent<const std::string&, const AdInfo&> revenuePaid;
  };

  static constexpr size_t SDK_KEY_LENGTH = 86;

  // The running engine's SDK.
  static AdMediation& Current();
  static bool IsWellFormedSdkKey(std::string_view key);

  AdMediation();

  void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
  void SetUserId(std::string userId) { userId_ = std::move(userId); }
  const std::string& GetUserId() const { return userId_; }
  // Answers with OnSdkInitializedEvent after the settings' latency (never with a bad key).
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }
  void SetHasUserConsent(bool consent) { consent_ = consent; }
  bool HasUserConsent() const { return consent_; }
  void SetDoNotSell(bool doNotSell) { doNotSell_ = doNotSell; }
  bool IsDoNotSell() const { return doNotSell_; }

  void LoadInterstitial(const std::string& adUnitId) { Load(AdFormat::INTERSTITIAL, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(AdFormat::INTERSTITIAL, adUnitId); }
  void ShowInterstitial(const std::string& adUnitId) { Show(AdFormat::INTERSTITIAL, adUnitId); }
  void LoadRewardedAd(const std::string& adUnitId) { Load(AdFormat::REWARDED, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const { return IsReady(AdFormat::REWARDED, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId) { Show(AdFormat::REWARDED, adUnitId); }
  // The banner is made hidden; Show and Hide switch it.
  void CreateBanner(const std::string& adUnitId, BannerPosition position);
  void ShowBanner(const std::string& adUnitId);
  void HideBanner(const std::string& adUnitId);
  bool IsBannerShown() const;

  // Shown ads close by themselves at their end (for runs where nobody can press close).
  void SetAutoClose(bool autoClose) { autoClose_ = autoClose; }
  // The settings in use (the asset's, or the defaults when it is missing); tests may change them.
  AdNetworkSettings& Settings();
  // The creative on screen, if any (not the banner).
  AdCreative* GetShownCreative() const { return shown_.Get(); }

  AdEvent<const SdkConfiguration&> OnSdkInitializedEvent;
  FormatEvents Interstitial;
  FormatEvents Rewarded;
  FormatEvents Banner;

  FramePhase Phase() const override { return FramePhase::Routines; }
  void RunPhase() override;

 private:
  enum class SlotState { EMPTY, LOADING, READY };
  struct Slot {
    std::string adUnitId;
    SlotState state = SlotState::EMPTY;
    int loads = 0;
    AdInfo info;
  };
  struct Pending {
    float due;
    std::function<void()> run;
  };

  FormatEvents& EventsOf(AdFormat format);
  Slot& SlotOf(AdFormat format) { return slots_[static_cast<size_t>(format)]; }
  const Slot& SlotOf(AdFormat format) const { return slots_[static_cast<size_t>(format)]; }
  void Later(float seconds, std::function<void()> run);
  void Load(AdFormat format, const std::string& adUnitId);
  void FinishLoad(AdFormat format);
  bool IsReady(AdFormat format, const std::string& adUnitId) const;
  void Show(AdFormat format, const std::string& adUnitId);
  AdCreative* PlaceCreative(AdFormat format);
  const AdCreative::Setup& SetupFor(AdFormat format, const AdInfo& info);
  void EndShow(AdFormat format, AdInfo info);
  void FillInfo(AdInfo& info, AdFormat format, const std::string& adUnitId);
  bool DrawFill();

  std::string sdkKey_;
  std::string userId_;
  bool initializing_ = false;
  bool initialized_ = false;
  bool consent_ = false;
  bool doNotSell_ = false;
  bool autoClose_ = false;
  std::array<Slot, 3> slots_;
  // Answers waiting for their time, and those being given in this pass.
  static constexpr size_t kPendingRoom = 8;
  std::vector<Pending> pending_;
  std::vector<Pending> due_;
  Ref<AdCreative> shown_;
  Ref<AdCreative> banner_;
  // The setup of the creative shown last, kept for its strings' storage.
  AdCreative::Setup setup_;
  // Placed hidden while the SDK starts, taken when the banner is created.
  Ref<AdCreative> spareBanner_;
  std::string bannerId_;
  // The banner's info as loaded, and as shown (with the paid revenue), kept for their storage.
  AdInfo bannerInfo_;
  AdInfo bannerShow_;
  AdNetworkSettings defaults_;
  RandomGenerator fills_;
  size_t nextGame_ = 0;
};

}  // namespace engine
