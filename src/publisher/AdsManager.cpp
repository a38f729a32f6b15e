// The ad manager: SDK start-up, the staged bring-up, the load and retry policy and the shows.
#include "publisher/AdsManager.h"

#include "game/dev/RunTrace.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/FieldVisitor.h"
#include "platform/data/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/motion/RoutineWait.h"
#include "publisher/access/Tollbeam.h"

#include <climits>
#include <cmath>

namespace publisher {

namespace {

constexpr int kBanner = 0;
constexpr int kInterstitial = 1;
constexpr int kRewarded = 2;
// Past this many doublings a float wait would no longer be finite.
constexpr int kLargestFiniteDoubling = 127;
// Every subscription the manager makes: the SDK's start, then the interstitial's 6, the
// rewarded video's 9 and the banner's 2 as they come up (room kept, so none allocates later).
constexpr size_t kSubscriptions = 18;
// Room for an ad unit id and the names of a paid ad's info, copied for the attribution SDK.
constexpr size_t kNameRoom = 64;

engine::AdMediation& Sdk() { return engine::AdMediation::Current(); }

const char* KindName(int kind) {
  switch (kind) {
    case kBanner: return "banner";
    case kInterstitial: return "interstitial";
    default: return "rewarded";
  }
}

void TraceAd(int kind, const char* what) { game::RunTrace::Write("ad", {{"kind", KindName(kind)}, {"what", what}}); }

}  // namespace

SS_DEFINE_TYPE(AdsManager);

AdsManager* AdsManager::instance = nullptr;

AdsManager::AdsManager() { receivesFrameUpdates_ = false; }

void AdsManager::Fields(engine::FieldVisitor& v) {
  v("showBannerOnLoad", showBannerOnLoad);
  v("adLoadingOrder", adLoadingOrder);
  v("delay", delay);
  v("pannelLoading", pannelLoading);
  v("adUnitIDs", adUnitIDs);
}

float AdsManager::RetryDelay(int attempt) {
  return std::ldexp(1.0f, attempt < kLargestFiniteDoubling ? attempt : kLargestFiniteDoubling);
}

// ---------------------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------------------

void AdsManager::OnCreate() {
  if (instance) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  connections_.reserve(kSubscriptions);
  _adInfoParam[0].ReserveNames(kNameRoom);
  ValidateAdUnitIDObject();
  Ids();  // read now, not when the first ad loads
  Subscribe(Sdk().OnSdkInitializedEvent.Add([this](const engine::SdkConfiguration& c) { OnSdkInitialized(c); }));
  const std::string userId = CustomUserID();
  if (auto setCustomUserId = engine::AttributionLookup::FindCustomUserIdSetter(ATTRIBUTION_TYPE))
    setCustomUserId(userId);
  _sendAdDataMethodInfo = engine::AttributionLookup::FindAdDataSender(ATTRIBUTION_AD_DATA_TYPE);
  const engine::AdNetworkSettings& settings = Sdk().Settings();
  Sdk().SetSdkKey(settings.GetSdkKey());
  Sdk().SetUserId(userId);
  Sdk().InitializeSdk();
}

void AdsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
  connections_.clear();
}

// The daily access report's custom user id, once it has been made.
std::string AdsManager::CustomUserID() { return Tollbeam::CustomUserID(); }

void AdsManager::ValidateAdUnitIDObject() {
  if (adUnitIDs.IsSet()) return;
  std::vector<engine::Object*> loaded;
  engine::Resources::Current().FindLoaded(QuorvaneAdUnitID::StaticType(), loaded);
  if (loaded.size() == 1) {
    found_ = static_cast<QuorvaneAdUnitID*>(loaded.front());
    return;
  }
  engine::Log::Error("[AdsManager] There should only be 1 Ad unit ID object");
}

const QuorvaneAdUnitID* AdsManager::Ids() const {
  if (adUnitIDs.IsSet()) return adUnitIDs.Get();
  return found_.Get();
}

void AdsManager::OnSdkInitialized(const engine::SdkConfiguration& /*configuration*/) { CheckConsentStatus(); }

engine::Routine AdsManager::CheckConsentStatus() {
  // Consent is given for the player: no dialog is shown in this game.
  Sdk().SetHasUserConsent(true);
  Sdk().SetDoNotSell(false);
  privacyString = "1---";
  OnPrivacyStringSet.Raise(privacyString);
  engine::Routine load = DelayedAdLoad();
  co_await load;
}

engine::Routine AdsManager::DelayedAdLoad() {
  const AdLoadingOrder order = adLoadingOrder;
  BringUp(AdKindAt(order, 0));
  co_await engine::Delay(delay);
  BringUp(AdKindAt(order, 1));
  co_await engine::Delay(delay);
  BringUp(AdKindAt(order, 2));
}

void AdsManager::BringUp(int kind) {
  switch (kind) {
    case kBanner: InitializeBannerAds(); break;
    case kInterstitial: InitializeInterstitialAds(); break;
    case kRewarded: InitializeRewardedAds(); break;
    default: engine::Log::Error(engine::Format("[AdsManager] No ad kind {0} in the loading order", kind)); break;
  }
}

// ---------------------------------------------------------------------------------------------
// Validity
// ---------------------------------------------------------------------------------------------

bool AdsManager::IsInterstitialValid() const {
  const QuorvaneAdUnitID* ids = Ids();
  return ids && ids->HasInterstitial() && !ids->InterstitialID().empty() && Sdk().IsInitialized();
}

bool AdsManager::IsRewardedValid() const {
  const QuorvaneAdUnitID* ids = Ids();
  return ids && ids->HasRewarded() && !ids->RewardedID().empty() && Sdk().IsInitialized();
}

bool AdsManager::IsBannerValid() const {
  const QuorvaneAdUnitID* ids = Ids();
  return ids && ids->HasBanner() && !ids->BannerID().empty() && Sdk().IsInitialized();
}

bool AdsManager::IsInterstitialReady() const {
  return IsInterstitialValid() && Sdk().IsInterstitialReady(Ids()->InterstitialID());
}

bool AdsManager::IsRewardedReady() const { return IsRewardedValid() && Sdk().IsRewardedAdReady(Ids()->RewardedID()); }

// ---------------------------------------------------------------------------------------------
// Bringing up the three kinds
// ---------------------------------------------------------------------------------------------

void AdsManager::InitializeInterstitialAds() {
  if (!IsInterstitialValid()) return;
  engine::AdMediation::FormatEvents& events = Sdk().Interstitial;
  Subscribe(events.loaded.Add([this](const std::string&, const engine::AdInfo&) {
    retryAttempt_IS = 0;
    TraceAd(kInterstitial, "loaded");
  }));
  Subscribe(
      events.loadFailed.Add([this](const std::string&, const engine::AdErrorInfo&) { OnLoadFailed(kInterstitial); }));
  Subscribe(events.displayFailed.Add([this](const std::string&, const engine::AdErrorInfo&, const engine::AdInfo&) {
    OnInterstitialClosed("display failed");
  }));
  Subscribe(events.displayed.Add([](const std::string&, const engine::AdInfo&) { TraceAd(kInterstitial, "shown"); }));
  Subscribe(events.hidden.Add([this](const std::string&, const engine::AdInfo&) { OnInterstitialClosed("hidden"); }));
  Subscribe(
      events.revenuePaid.Add([this](const std::string& id, const engine::AdInfo& info) { OnRevenuePaid(id, info); }));
  LoadInterstitial();
}

void AdsManager::InitializeRewardedAds() {
  if (!IsRewardedValid()) return;
  engine::AdMediation::FormatEvents& events = Sdk().Rewarded;
  Subscribe(events.loaded.Add([this](const std::string&, const engine::AdInfo&) {
    retryAttempt_RV = 0;
    TraceAd(kRewarded, "loaded");
  }));
  Subscribe(events.loadFailed.Add([this](const std::string&, const engine::AdErrorInfo&) { OnLoadFailed(kRewarded); }));
  Subscribe(events.displayFailed.Add([this](const std::string&, const engine::AdErrorInfo&, const engine::AdInfo&) {
    TraceAd(kRewarded, "display failed");
    LoadRewardedAd();
  }));
  Subscribe(events.displayed.Add([](const std::string&, const engine::AdInfo&) { TraceAd(kRewarded, "shown"); }));
  Subscribe(events.clicked.Add([](const std::string&, const engine::AdInfo&) {}));
  Subscribe(events.hidden.Add([this](const std::string&, const engine::AdInfo&) {
    TraceAd(kRewarded, "hidden");
    LoadRewardedAd();
  }));
  Subscribe(events.rewardReceived.Add([this](const std::string&, const engine::AdReward&, const engine::AdInfo&) {
    OnRewardedAdReceivedRewardEvent();
  }));
  Subscribe(
      events.revenuePaid.Add([this](const std::string& id, const engine::AdInfo& info) { OnRevenuePaid(id, info); }));
  LoadRewardedAd();
}

void AdsManager::InitializeBannerAds() {
  if (!IsBannerValid()) return;
  Sdk().CreateBanner(Ids()->BannerID(), engine::BannerPosition::BOTTOM_CENTER);
  engine::AdMediation::FormatEvents& events = Sdk().Banner;
  Subscribe(events.displayed.Add([](const std::string&, const engine::AdInfo&) { TraceAd(kBanner, "shown"); }));
  Subscribe(
      events.revenuePaid.Add([this](const std::string& id, const engine::AdInfo& info) { OnRevenuePaid(id, info); }));
  isBannerCreated = true;
  if (showBannerOnLoad) {
    engine::Log::Info("[AdsManager] showBannerOnLoad: True");
    ShowBanner();
  }
}

// ---------------------------------------------------------------------------------------------
// Loads and retries
// ---------------------------------------------------------------------------------------------

void AdsManager::LoadInterstitial() {
  if (IsInterstitialValid()) Sdk().LoadInterstitial(Ids()->InterstitialID());
}

void AdsManager::LoadRewardedAd() {
  if (IsRewardedValid()) Sdk().LoadRewardedAd(Ids()->RewardedID());
}

void AdsManager::OnLoadFailed(int kind) {
  int& attempt = kind == kInterstitial ? retryAttempt_IS : retryAttempt_RV;
  if (attempt < INT_MAX) ++attempt;
  const float wait = RetryDelay(attempt);
  game::RunTrace::Write("ad", {{"kind", KindName(kind)}, {"what", "failed"}, {"wait", wait}});
  RetryLoad(kind, wait);
}

engine::Routine AdsManager::RetryLoad(int kind, float wait) {
  co_await engine::Delay(wait);
  if (kind == kInterstitial) {
    LoadInterstitial();
  } else {
    LoadRewardedAd();
  }
}

void AdsManager::OnInterstitialClosed(const char* what) {
  TraceAd(kInterstitial, what);
  if (engine::GameObject* cover = pannelLoading.Get()) cover->SetActive(false);
  LoadInterstitial();
}

// ---------------------------------------------------------------------------------------------
// Shows
// ---------------------------------------------------------------------------------------------

void AdsManager::ShowInterstitial() {
  if (!IsInterstitialValid()) return;
  if (!Sdk().IsInterstitialReady(Ids()->InterstitialID())) {
    LoadInterstitial();
    return;
  }
  if (engine::GameObject* cover = pannelLoading.Get()) cover->SetActive(true);
  Sdk().ShowInterstitial(Ids()->InterstitialID());
}

void AdsManager::ShowRewardedVideo(std::function<void()> reward) {
  if (!IsRewardedValid()) return;
  if (!reward) engine::Log::Warning("[AdsManager] CANNOT show rewarded video without reward!");
  if (!Sdk().IsRewardedAdReady(Ids()->RewardedID())) {
    LoadRewardedAd();
    return;
  }
  onRewarded = std::move(reward);
  Sdk().ShowRewardedAd(Ids()->RewardedID());
}

void AdsManager::OnRewardedAdReceivedRewardEvent() {
  TraceAd(kRewarded, "reward");
  std::function<void()> reward = std::exchange(onRewarded, {});
  if (reward) reward();
}

void AdsManager::ShowBanner() {
  if (!IsBannerValid()) return;
  if (isBannerCreated) {
    Sdk().ShowBanner(Ids()->BannerID());
  } else {
    showBannerOnLoad = true;
  }
}

void AdsManager::HideBannder() {
  if (IsBannerValid()) Sdk().HideBanner(Ids()->BannerID());
}

void AdsManager::OnRevenuePaid(const std::string& /*adUnitID*/, const engine::AdInfo& adInfo) {
  game::RunTrace::Write("ad", {{"kind", KindName(static_cast<int>(adInfo.format))},
                               {"what", "revenue"},
                               {"revenue", static_cast<float>(adInfo.revenue)}});
  _adInfoParam[0] = adInfo;
  if (_sendAdDataMethodInfo) _sendAdDataMethodInfo(_adInfoParam);
}

}  // namespace publisher
