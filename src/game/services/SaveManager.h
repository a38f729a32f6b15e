// Saved progress and settings: the last cleared stage, money, the two upgrades and the
// rewarded-video offer, scores, ranking and the haptics, sound and review switches, each under
// its key in the platform key-value store. Loads everything when it is created, so every other
// component finds the progress ready when the scene starts. Also the upgrade rules (cost, level,
// effect) and haptic feedback.
#pragma once

#include "game/services/UpgradeType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/ui/Image.h"
#include "platform/services/Haptics.h"

namespace engine {
class KeyValueStore;
}

namespace game {

class SaveManager : public engine::Component {
  SS_OBJECT(SaveManager, engine::Component)

 public:
  static SaveManager* Instance;

  // Far beyond any stage a player reaches, and far below the int limit, so the next stage's
  // number never overflows.
  static constexpr int kMaxStage = 1000000;
  // The highest upgrade level whose price (200 x level + 100) is still a 32-bit number.
  static constexpr int kMaxUpgradeLevel = (2147483647 - 100) / 200;

  SaveManager();

  void Fields(engine::FieldVisitor& v) override;

  void Save();

  void SetLastStage(int value);
  int GetLastStage() const { return stage; }
  void SetBestScore(int score);
  int GetBestScore() const { return bestScore; }
  void AddStarScore(int value);
  int GetStarScore() const { return starScore; }
  void SetRanking(int value);
  int GetRanking() const { return ranking; }

  bool GetHaptics() const { return haptics; }
  void SetHaptics(bool value);
  bool GetSounds() const { return sounds; }
  void SetSounds(bool value);
  bool GetReview() const { return review; }
  // Kept and saved with the rest; setting it alone does not save.
  void SetReview(bool value) { review = value; }

  // Feedback through the haptics library, only while haptics are on.
  void Haptic(engine::HapticType kind);

  int GetMoney() const { return money; }
  // Adds `value` (negative to pay); may withdraw the video offer; raises ON_CHANGE_MONEY.
  void AddMoney(int value);

  int GetUpgradeLevel(UpgradeType type) const;
  // The price of the next level: 200 x level + 100.
  int GetUpgradeCost(UpgradeType type) const;
  // The effect factor: income 1 + 0.05 x level, speed 1 + 0.01 x level.
  float GetUpgradeValue(UpgradeType type) const;
  // Raises a level and moves the video offer; raises ON_CHANGE_UPGRADE_LEVEL.
  void AddUpgradeLevel(UpgradeType type, int value, bool isRV = false);
  // True when `type` is the kind the next level is offered for a rewarded video.
  bool IsRVUpgrade(UpgradeType type) const;

  // Mirrors of the stored keys.
  int stage = 0;
  int bestScore = 0;
  int starScore = 0;
  int ranking = 9995;
  bool haptics = true;
  bool sounds = true;
  bool review = false;
  int money = 0;
  int upgradeMoneyLevel = 0;
  int upgradeSpeedLevel = 0;
  UpgradeType lastUpgradeType = UpgradeType::MONEY;
  bool upgradeRV = false;

  // The "on" markers of the settings drawer's switches, shown exactly while the switch is on.
  engine::Ref<engine::Image> soundEnable;
  engine::Ref<engine::Image> hapticEnable;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Load();
  void ShowMarkers();
  static void ShowMarker(const engine::Ref<engine::Image>& marker, bool shown);
  static engine::KeyValueStore& Store();
};

}  // namespace game
