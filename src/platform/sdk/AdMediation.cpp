// The house-ad network: initialisation, loads with latency and fill, shows and their events.
#include "platform/sdk/AdMediation.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Systems.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/services/Network.h"
#include "platform/services/StoreLinks.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace engine {

namespace {

// Plays the part of an ad network inside the process: SDK start and loads are timed actions that
// Later queues and RunPhase runs, and their outcomes are raised as events. InitializeSdk must
// finish before Load does anything. Each format has one slot that goes from EMPTY through LOADING
// to READY, and Show empties it again. Full-screen creatives appear one at a time, tracked by
// shown_, while the banner bypasses slots and is one object that is shown and hidden.
constexpr const char* kNetworkName = "Quorvane House Ads";

const char* CreativePath(AdFormat format) {
  switch (format) {
    case AdFormat::BANNER: return "Prefabs/Ads/Banner";
    case AdFormat::INTERSTITIAL: return "Prefabs/Ads/Interstitial";
    case AdFormat::REWARDED: return "Prefabs/Ads/Rewarded";
  }
  return "";
}

bool IsUrlSafeBase64(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

AdMediation& AdMediation::Current() { return Systems::Current().Get<AdMediation>(); }

// Checks the form alone: the exact length and the alphabet, without '=' padding. It cannot tell
// whether the key belongs to an account.
bool AdMediation::IsWellFormedSdkKey(std::string_view key) {
  return key.size() == SDK_KEY_LENGTH && std::all_of(key.begin(), key.end(), IsUrlSafeBase64);
}

AdMediation::AdMediation() {
  pending_.reserve(kPendingRoom);
  due_.reserve(kPendingRoom);
  // Room for an ad unit id and the names a load fills in, so the first loads allocate nothing.
  constexpr size_t kNameRoom = 64;
  for (Slot& slot : slots_) {
    slot.adUnitId.reserve(kNameRoom);
    slot.info.ReserveNames(kNameRoom);
  }
  bannerId_.reserve(kNameRoom);
  bannerInfo_.ReserveNames(kNameRoom);
  bannerShow_.ReserveNames(kNameRoom);
  setup_.title.reserve(kNameRoom);
  setup_.tagline.reserve(kNameRoom);
  slots_[static_cast<size_t>(AdFormat::BANNER)].info.format = AdFormat::BANNER;
  slots_[static_cast<size_t>(AdFormat::INTERSTITIAL)].info.format = AdFormat::INTERSTITIAL;
  slots_[static_cast<size_t>(AdFormat::REWARDED)].info.format = AdFormat::REWARDED;
}

// Falls back to the built-in defaults when the asset is missing, so callers need no null check.
AdNetworkSettings& AdMediation::Settings() {
  AdNetworkSettings* asset = Resources::Get<AdNetworkSettings>(AdNetworkSettings::PATH);
  return asset ? *asset : defaults_;
}

AdMediation::FormatEvents& AdMediation::EventsOf(AdFormat format) {
  switch (format) {
    case AdFormat::BANNER: return Banner;
    case AdFormat::INTERSTITIAL: return Interstitial;
    case AdFormat::REWARDED: return Rewarded;
  }
  return Interstitial;
}

// A negative delay counts as zero. Even then the action waits for RunPhase, so the caller finishes
// its own state changes before any event is raised.
void AdMediation::Later(float seconds, std::function<void()> run) {
  pending_.push_back({Time::RealTime() + std::max(seconds, 0.0f), std::move(run)});
}

void AdMediation::RunPhase() {
  const float now = Time::RealTime();
  // Handlers may ask for more (a reload after a failure): those wait for a later pass. The
  // due ones move out in order, the rest close up in order, both in storage kept from before.
  size_t kept = 0;
  // With entries due at 1, 5 and 2 and the time at 3, the first and third move to due_, the second
  // closes up to index 0, and kept ends at 1. Due actions therefore run in the order they were
  // queued, not by due time.
  for (Pending& p : pending_) {
    if (p.due > now) {
      // Skips moving an entry onto itself, which could leave its function empty.
      if (&pending_[kept] != &p) pending_[kept] = std::move(p);
      ++kept;
    } else {
      due_.push_back(std::move(p));
    }
  }
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
  for (size_t i = 0; i < due_.size(); ++i) due_[i].run();
  due_.clear();
}

// ---------------------------------------------------------------------------------------------
// Initialisation
// ---------------------------------------------------------------------------------------------

void AdMediation::InitializeSdk() {
  // Repeated calls are ignored during and after the start. A refused key leaves both flags false,
  // so a later call can try again.
  if (initialized_ || initializing_) return;
  if (!IsWellFormedSdkKey(sdkKey_)) {
    // The key itself is never written out: it is the publisher's account key.
    Log::Error(
        Format("[AdNetwork] The SDK key is not {0} characters of A-Z, a-z, 0-9, '-' and '_' (it has {1}); "
               "ads stay off",
               SDK_KEY_LENGTH, sdkKey_.size()));
    return;
  }
  initializing_ = true;
  // The creatives are read while the SDK starts, so showing the first ad reads no file.
  for (AdFormat format : {AdFormat::BANNER, AdFormat::INTERSTITIAL, AdFormat::REWARDED}) {
    Resources::Get<Prefab>(CreativePath(format));
  }
  // The banner is placed now, hidden, so bringing it up later builds nothing mid-run.
  if (AdCreative* banner = PlaceCreative(AdFormat::BANNER)) {
    banner->gameObject().SetActive(false);
    // CreateBanner takes this object over. If placing it failed here, CreateBanner tries once more
    // itself.
    spareBanner_ = banner;
  }
  AdNetworkSettings& settings = Settings();
  // Seeded from the settings, so the same order of loads draws the same fills in each run.
  fills_.Seed(static_cast<uint64_t>(settings.seed));
  Later(settings.initLatency, [this] {
    // Both flags change before the event, so a handler can call Load right away.
    initializing_ = false;
    initialized_ = true;
    OnSdkInitializedEvent.Raise(SdkConfiguration{"US", false});
  });
}

// ---------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------

bool AdMediation::DrawFill() { return fills_.NextDouble() < static_cast<double>(Settings().fillRate); }

void AdMediation::Load(AdFormat format, const std::string& adUnitId) {
  if (!initialized_) {
    Log::Warning("[AdNetwork] A load before the SDK is initialised is ignored");
    return;
  }
  Slot& slot = SlotOf(format);
  // A repeated request for the same id is dropped while it loads or is ready. A request for
  // another id takes the slot over, giving up whatever it held.
  if (slot.state != SlotState::EMPTY && slot.adUnitId == adUnitId) return;  // one at a time
  slot.adUnitId = adUnitId;
  slot.state = SlotState::LOADING;
  Later(Settings().loadLatency, [this, format] { FinishLoad(format); });
}

void AdMediation::FinishLoad(AdFormat format) {
  Slot& slot = SlotOf(format);
  // Switching ids during a load leaves two timers for one slot. The first to run settles it for
  // the newest id, and the second normally finds it no longer LOADING and stops here.
  if (slot.state != SlotState::LOADING) return;
  // Counts each finished attempt, failed ones too: with failFirstLoads at 2, attempts 0 and 1 fail
  // and the third is the first that can fill.
  const bool forcedFailure = slot.loads++ < Settings().failFirstLoads;
  // The draw comes last, so an offline or forced failure uses up no random number and leaves the
  // later sequence unchanged.
  if (!Network::IsReachable() || forcedFailure || !DrawFill()) {
    // Emptied before the event, so a handler can ask for a reload at once.
    slot.state = SlotState::EMPTY;
    const bool offline = !Network::IsReachable();
    EventsOf(format).loadFailed.Raise(slot.adUnitId,
                                      offline ? AdErrorInfo{-1009, "No network"} : AdErrorInfo{204, "No fill"});
    return;
  }
  // The slot is ready and its info filled before the event, so a handler may show the ad directly.
  slot.state = SlotState::READY;
  FillInfo(slot.info, format, slot.adUnitId);
  EventsOf(format).loaded.Raise(slot.adUnitId, slot.info);
}

// Assigned in place, so a slot's info keeps its strings' storage from one load to the next.
void AdMediation::FillInfo(AdInfo& info, AdFormat format, const std::string& adUnitId) {
  info.adUnitIdentifier = adUnitId;
  info.format = format;
  info.networkName = kNetworkName;
  info.creativeName.clear();
  info.revenue = 0.0;
  const auto& games = Settings().houseGames;
  // Takes the games in turn, with one counter for all formats: with 3 games and the counter at 4,
  // the game at index 1 is next. With no games the name stays empty.
  if (!games.empty()) info.creativeName = games[nextGame_++ % games.size()].name;
}

bool AdMediation::IsReady(AdFormat format, const std::string& adUnitId) const {
  const Slot& slot = SlotOf(format);
  return initialized_ && slot.state == SlotState::READY && slot.adUnitId == adUnitId;
}

// ---------------------------------------------------------------------------------------------
// Showing
// ---------------------------------------------------------------------------------------------

void AdMediation::Show(AdFormat format, const std::string& adUnitId) {
  FormatEvents& events = EventsOf(format);
  Slot& slot = SlotOf(format);
  if (!IsReady(format, adUnitId)) {
    events.displayFailed.Raise(adUnitId, AdErrorInfo{-23, "No ad is ready"},
                               AdInfo{adUnitId, format, kNetworkName, {}, 0.0});
    return;
  }
  // Tested before the slot is emptied, so the refused ad stays ready for a later Show.
  if (shown_.Get()) {
    events.displayFailed.Raise(adUnitId, AdErrorInfo{-23, "Another ad is on screen"}, slot.info);
    return;
  }
  // A copy, because the emptied slot can be loaded again while this creative runs, and its
  // callbacks must still report the ad on screen.
  AdInfo info = slot.info;
  slot.state = SlotState::EMPTY;  // a shown ad is used up
  AdCreative* creative = PlaceCreative(format);
  // The slot is already empty here, so after this failure a new load is needed.
  if (!creative) {
    events.displayFailed.Raise(adUnitId, AdErrorInfo{-5001, "The creative cannot be shown"}, info);
    return;
  }
  shown_ = creative;
  creative->onClose = [this, format, info] { EndShow(format, info); };
  // A click does not end the creative: its clock runs on until it is closed.
  creative->onClick = [this, format, info] {
    EventsOf(format).clicked.Raise(info.adUnitIdentifier, info);
    for (const auto& game : Settings().houseGames) {
      if (game.name == info.creativeName) StoreLinks::Open(game.url);
    }
  };
  if (format == AdFormat::REWARDED) {
    creative->onReward = [this, info] {
      Rewarded.rewardReceived.Raise(info.adUnitIdentifier, AdReward{"coins", 1}, info);
    };
  }
  creative->Begin(SetupFor(format, info));
  events.displayed.Raise(adUnitId, info);
  // The revenue goes into a separate copy, so the displayed, clicked, reward and hidden events
  // carry 0 and only this event reports money.
  AdInfo paid = info;
  paid.revenue =
      static_cast<double>(format == AdFormat::REWARDED ? Settings().rewardedRevenue : Settings().interstitialRevenue);
  events.revenuePaid.Raise(adUnitId, paid);
}

// Returns null when the prefab is missing, cannot be instantiated or has no AdCreative. In the
// last case the object is destroyed, so no ownerless overlay stays on screen.
AdCreative* AdMediation::PlaceCreative(AdFormat format) {
  const Prefab* prefab = Resources::Get<Prefab>(CreativePath(format));
  GameObject* object = prefab ? prefab->Instantiate(nullptr) : nullptr;
  if (!object) return nullptr;
  // The overlay belongs to the SDK, not to the game's scenes.
  Scene::Current().MarkSurvive(object);
  AdCreative* creative = object->GetComponent<AdCreative>();
  if (!creative) {
    Log::Error(std::string("[AdNetwork] ") + CreativePath(format) + " has no AdCreative");
    Scene::Current().DestroyImmediate(object);
  }
  return creative;
}

// Returns the shared setup_, which the next call overwrites, so the result must be used at once,
// as Begin does by copying what it needs.
const AdCreative::Setup& AdMediation::SetupFor(AdFormat format, const AdInfo& info) {
  const AdNetworkSettings& settings = Settings();
  AdCreative::Setup& setup = setup_;
  AdCreative::Timing& timing = setup.timing;
  timing.rewarded = format == AdFormat::REWARDED;
  timing.length = timing.rewarded ? settings.rewardedLength : settings.interstitialLength;
  timing.closeDelay = timing.rewarded ? 0.0f : settings.interstitialCloseDelay;
  timing.autoClose = autoClose_ && format != AdFormat::BANNER;
  setup.title = info.creativeName;
  // The previous ad's values are still in setup_, so tagline and colour are reset for a name that
  // matches no game.
  setup.tagline.clear();
  setup.color = Color::White();
  for (const auto& game : settings.houseGames) {
    if (game.name != info.creativeName) continue;
    setup.tagline = game.tagline;
    setup.color = game.color;
  }
  return setup;
}

// Takes info by value because the caller's copy lives in the onClose of the creative being
// destroyed here.
void AdMediation::EndShow(AdFormat format, AdInfo info) {
  if (AdCreative* creative = shown_.Get()) Scene::Current().Destroy(&creative->gameObject());
  // Cleared before the event, so a hidden handler can show the next ad without being refused.
  shown_ = nullptr;
  EventsOf(format).hidden.Raise(info.adUnitIdentifier, info);
}

// ---------------------------------------------------------------------------------------------
// Banner
// ---------------------------------------------------------------------------------------------

void AdMediation::CreateBanner(const std::string& adUnitId, BannerPosition /*position*/) {
  // One banner exists at a time: a second call is ignored, even with another id.
  if (!initialized_ || banner_.Get()) return;
  AdCreative* creative = spareBanner_.Get() ? spareBanner_.Get() : PlaceCreative(AdFormat::BANNER);
  spareBanner_ = nullptr;
  if (!creative) return;
  bannerId_ = adUnitId;
  banner_ = creative;
  // Stays hidden until ShowBanner, although the loaded event is raised within this same call.
  creative->gameObject().SetActive(false);
  FillInfo(bannerInfo_, AdFormat::BANNER, adUnitId);
  creative->onClick = [this] { Banner.clicked.Raise(bannerInfo_.adUnitIdentifier, bannerInfo_); };
  creative->Begin(SetupFor(AdFormat::BANNER, bannerInfo_));
  Banner.loaded.Raise(adUnitId, bannerInfo_);
}

void AdMediation::ShowBanner(const std::string& adUnitId) {
  AdCreative* creative = banner_.Get();
  // A banner already showing raises nothing, so revenue is reported once per appearance; hiding it
  // and showing it again reports it again.
  if (!creative || adUnitId != bannerId_ || creative->gameObject().GetActiveSelf()) return;
  creative->gameObject().SetActive(true);
  // Kept apart from bannerInfo_, whose revenue stays 0 for click events.
  AdInfo& info = bannerShow_;
  info.adUnitIdentifier = adUnitId;
  info.format = AdFormat::BANNER;
  info.networkName = kNetworkName;
  info.creativeName.clear();
  info.revenue = static_cast<double>(Settings().bannerRevenue);
  Banner.displayed.Raise(adUnitId, info);
  Banner.revenuePaid.Raise(adUnitId, info);
}

void AdMediation::HideBanner(const std::string& adUnitId) {
  AdCreative* creative = banner_.Get();
  // Only hides the object, so ShowBanner can bring it back without building anything.
  if (creative && adUnitId == bannerId_) creative->gameObject().SetActive(false);
}

bool AdMediation::IsBannerShown() const {
  AdCreative* creative = banner_.Get();
  // Also false when a parent is inactive, whereas ShowBanner looks at the banner's own flag.
  return creative && creative->gameObject().GetActiveInHierarchy();
}

}  // namespace engine
