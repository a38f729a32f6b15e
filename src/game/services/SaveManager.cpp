// Saved progress: loading at creation, saving on every change, and the upgrade offer rules.
#include "game/services/SaveManager.h"

#include "game/dev/RunTrace.h"
#include "game/flow/Callback.h"
#include "game/services/PublisherLink.h"
#include "game/services/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/data/FieldVisitor.h"
#include "platform/engine/Engine.h"
#include "platform/services/KeyValueStore.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

namespace game {

// Keeps the player's progress in memory, fills it from the key-value store when the component is
// created, and writes the full set back at the end of each changing method below. Those methods
// update the fields first, then raise an event where there is one, and save last, so listeners
// already read the new values. The upgrade offer ties money and levels together: a paid level can
// open it, and earning enough or taking the video level closes it.
SS_DEFINE_TYPE(SaveManager);

SaveManager* SaveManager::Instance = nullptr;

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

// A saved number, checked when read: absent gives the default quietly; a text or a number out
// of range (a damaged or edited store) gives the default and says so.
int ReadNumber(const engine::KeyValueStore& store, const char* key, int defaultValue, int min, int max) {
  if (!store.HasKey(key)) return defaultValue;
  std::optional<int> value = store.FindInt(key);
  // Both bounds are inclusive: for STAGE, 1000000 is kept, while 1000001 or -1 reads as 0.
  if (value && *value >= min && *value <= max) return *value;
  engine::Log::Warning(engine::Format("[SaveManager] the saved {0} is {1}; it reads as {2}", key,
                                      value ? "out of range" : "not a number", defaultValue));
  return defaultValue;
}

// A switch reads as on only when exactly 1 is stored.
bool ReadSwitch(const engine::KeyValueStore& store, const char* key, int defaultValue) {
  // The range is the whole int, so a stored 2 reads as off without a warning.
  return ReadNumber(store, key, defaultValue, std::numeric_limits<int>::min(), kMaxInt) == 1;
}

// The store keeps 32-bit values: a sum beyond them stops at the limit instead of wrapping
// round (a full purse must not turn into a debt).
int SaturatingAdd(int a, int b) {
  int sum = 0;
  // Plain signed overflow is undefined in C++, so the builtin detects it: 2147483600 + 100 gives
  // 2147483647.
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Two ints overflow only when they share a sign, so the sign of b alone tells which limit was
  // passed.
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

void RaiseEvent(CallbackType type) {
  if (Callback::Instance) Callback::Instance->Call(type);
}

// Every key Save writes: the store makes room for them at the start, so the first save of a
// fresh install allocates nothing mid-run.
constexpr std::string_view kSavedKeys[] = {
    "STAGE", "BEST_SCORE",          "STAR_SCORE",          "RANKING",    "HAPTICS",          "SOUNDS", "REVIEW",
    "MONEY", "UPGRADE_MONEY_LEVEL", "UPGRADE_SPEED_LEVEL", "UPGRADE_RV", "LAST_UPGRADE_TYPE"};

}  // namespace

SaveManager::SaveManager() { receivesFrameUpdates_ = false; }

void SaveManager::Fields(engine::FieldVisitor& v) {
  v("soundEnable", soundEnable);
  v("hapticEnable", hapticEnable);
}

engine::KeyValueStore& SaveManager::Store() { return engine::KeyValueStore::Current(); }

void SaveManager::OnCreate() {
  Instance = this;
  Load();
  engine::Haptics::Prepare();
}

void SaveManager::OnDestroy() {
  // If a newer SaveManager has already taken over Instance, destroying the older one must not
  // clear it.
  if (Instance == this) Instance = nullptr;
}

void SaveManager::Load() {
  engine::KeyValueStore& s = Store();
  s.Expect(kSavedKeys);
  // Runs once per store, since FIRST is written at once. A publisher link has to be plugged in
  // before this component is created to receive the stage 0 clear.
  if (s.GetInt("FIRST", 0) != 1) {
    s.SetInt("FIRST", 1);
    PublisherLink::Get().ClearStage(0, "Stage");
  }
  money = ReadNumber(s, "MONEY", 0, 0, kMaxInt);
  stage = ReadNumber(s, "STAGE", 0, 0, kMaxStage);
  bestScore = ReadNumber(s, "BEST_SCORE", 0, 0, kMaxInt);
  // Negative values are accepted here because AddStarScore takes them and sets no floor.
  starScore = ReadNumber(s, "STAR_SCORE", 0, std::numeric_limits<int>::min(), kMaxInt);
  ranking = ReadNumber(s, "RANKING", 9995, 1, kMaxInt);
  haptics = ReadSwitch(s, "HAPTICS", 1);
  sounds = ReadSwitch(s, "SOUNDS", 1);
  review = ReadSwitch(s, "REVIEW", 0);
  // The upper bound keeps the price an int: level 10737417 costs 2147483500, and one level more
  // would overflow.
  upgradeMoneyLevel = ReadNumber(s, "UPGRADE_MONEY_LEVEL", 0, 0, kMaxUpgradeLevel);
  upgradeSpeedLevel = ReadNumber(s, "UPGRADE_SPEED_LEVEL", 0, 0, kMaxUpgradeLevel);
  upgradeRV = ReadSwitch(s, "UPGRADE_RV", 0);
  // The number is checked before the cast so that it is a listed UpgradeType. A new kind needs a
  // higher bound here, or it loads back as MONEY.
  lastUpgradeType = static_cast<UpgradeType>(ReadNumber(s, "LAST_UPGRADE_TYPE", 0, 0, 1));
  ShowMarkers();
}

void SaveManager::ShowMarkers() {
  ShowMarker(hapticEnable, haptics);
  ShowMarker(soundEnable, sounds);
}

void SaveManager::ShowMarker(const engine::Ref<engine::Image>& marker, bool shown) {
  if (engine::Image* image = marker.Get()) image->gameObject().SetActive(shown);
}

// Writes every mirror, not only the changed one, which is how a flag set through SetReview gets
// stored. A field added here also needs its line in Load and its key in kSavedKeys.
void SaveManager::Save() {
  engine::KeyValueStore& s = Store();
  s.SetInt("STAGE", stage);
  s.SetInt("BEST_SCORE", bestScore);
  s.SetInt("STAR_SCORE", starScore);
  s.SetInt("RANKING", ranking);
  s.SetInt("HAPTICS", haptics ? 1 : 0);
  s.SetInt("SOUNDS", sounds ? 1 : 0);
  s.SetInt("REVIEW", review ? 1 : 0);
  s.SetInt("MONEY", money);
  s.SetInt("UPGRADE_MONEY_LEVEL", upgradeMoneyLevel);
  s.SetInt("UPGRADE_SPEED_LEVEL", upgradeSpeedLevel);
  s.SetInt("UPGRADE_RV", upgradeRV ? 1 : 0);
  s.SetInt("LAST_UPGRADE_TYPE", static_cast<int>(lastUpgradeType));
}

void SaveManager::SetLastStage(int value) {
  // Capped before the comparison, so at the limit a larger number counts as no progress and is not
  // saved again.
  value = std::min(value, kMaxStage);
  if (value <= stage) return;
  stage = value;
  Save();
}

void SaveManager::SetBestScore(int score) {
  if (score <= bestScore) return;
  bestScore = score;
  Save();
}

void SaveManager::AddStarScore(int value) {
  starScore = SaturatingAdd(starScore, value);
  Save();
}

void SaveManager::SetRanking(int value) {
  ranking = std::max(value, 1);
  Save();
}

void SaveManager::SetHaptics(bool value) {
  haptics = value;
  ShowMarker(hapticEnable, value);
  Save();
}

void SaveManager::SetSounds(bool value) {
  sounds = value;
  ShowMarker(soundEnable, value);
  // The field must be set before this call, because ApplySoundSetting reads it back through
  // GetSounds.
  if (SoundManager::Instance) SoundManager::Instance->ApplySoundSetting();
  Save();
}

void SaveManager::Haptic(engine::HapticType kind) {
  if (haptics) engine::Haptics::Play(kind);
}

void SaveManager::AddMoney(int value) {
  money = SaturatingAdd(money, value);
  // The offer stands only while its level is too dear. At level 2 the price is 500, so going from
  // 480 to 500 withdraws it, before listeners are told.
  if (upgradeRV && money >= GetUpgradeCost(lastUpgradeType)) upgradeRV = false;
  RunTrace::Write("money", {{"money", money}});
  RaiseEvent(CallbackType::ON_CHANGE_MONEY);
  Save();
}

int SaveManager::GetUpgradeLevel(UpgradeType type) const {
  switch (type) {
    case UpgradeType::MONEY: return upgradeMoneyLevel;
    case UpgradeType::SPEED: return upgradeSpeedLevel;
  }
  return 0;
}

int SaveManager::GetUpgradeCost(UpgradeType type) const {
  switch (type) {
    case UpgradeType::MONEY:
    // Level 0 costs 100 and level 3 costs 700.
    case UpgradeType::SPEED: return 200 * GetUpgradeLevel(type) + 100;
  }
  return 0;
}

// At level 10 income is multiplied by 1.5 and speed by 1.1.
float SaveManager::GetUpgradeValue(UpgradeType type) const {
  float level = static_cast<float>(GetUpgradeLevel(type));
  switch (type) {
    case UpgradeType::MONEY: return 1.0f + 0.05f * level;
    case UpgradeType::SPEED: return 1.0f + 0.01f * level;
  }
  return 1.0f;
}

// Charges nothing itself. The offer is judged on the balance at the time of the call, so a payment
// through AddMoney must come first to count.
void SaveManager::AddUpgradeLevel(UpgradeType type, int value, bool isRV) {
  auto raise = [value](int level) { return std::clamp(SaturatingAdd(level, value), 0, kMaxUpgradeLevel); };
  if (type == UpgradeType::MONEY) upgradeMoneyLevel = raise(upgradeMoneyLevel);
  if (type == UpgradeType::SPEED) upgradeSpeedLevel = raise(upgradeSpeedLevel);
  // A paid level while the offer stands leaves the offer (and its kind) as they are.
  bool keepOffer = !isRV && upgradeRV;
  // A video level uses up the offer and opens no new one, though its kind is still recorded below.
  if (isRV) upgradeRV = false;
  if (!keepOffer) {
    lastUpgradeType = type;
    // The level is already raised, so this is the price of the next one: after going from 0 to 1
    // with 250 left, 300 is out of reach and the offer opens.
    if (!isRV && money < GetUpgradeCost(type)) upgradeRV = true;
  }
  RunTrace::Write("upgrade", {{"type", engine::EnumName(type)}, {"level", GetUpgradeLevel(type)}});
  SoundManager::Play("UPGRADE", 0.7f);
  RaiseEvent(CallbackType::ON_CHANGE_UPGRADE_LEVEL);
  Save();
}

bool SaveManager::IsRVUpgrade(UpgradeType type) const { return type == lastUpgradeType && upgradeRV; }

}  // namespace game
