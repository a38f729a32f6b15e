// The screen canvas: the lobby with its stage label, money counter, upgrade buttons and settings
// drawer; the run HUD with the crime-star row and the carried-value badge; the death banner;
// and the ending screen with its stars and made-up ranking. Everything it shows comes from the
// event bus and the saved progress; it never polls.
//
// It registers its listeners when it starts. The game manager loads the first stage (raising
// the first LOBBY) when it starts, so the canvas sits before the game manager in the scene.
//
// Beside the lobby's start button (bound to the game manager in the scene), a tap that misses
// the interface, or Space, starts the run there.
#pragma once

#include "game/ui/LobbyUpgradeButton.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/motion/Routine.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/Tween.h"
#include "platform/render/Animation.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/RectTransform.h"
#include "platform/render/ui/Text.h"

#include <string>
#include <vector>

namespace engine {
class TreeCopy;
}

namespace game {

class GameCanvas : public engine::Component {
  SS_OBJECT(GameCanvas, engine::Component)

 public:
  // One made-up row of the ending's ranking.
  struct VirtualRankingData {
    int Ranking = 0;
    std::string Name;
    int Score = 0;
    engine::Ref<engine::GameObject> Object;
  };

  static constexpr const char* STAR_PATH = "Prefabs/UI/Star";
  static constexpr float RANKING_SPACE = 160.0f;
  static constexpr float ENDING_DELAY = 2.0f;
  static constexpr int MONEY_SHOWN_MAX = 99999;

  GameCanvas() = default;

  void Fields(engine::FieldVisitor& v) override;

  // Lobby.
  void UpdateLobby();
  void UpdateMoney(bool anim);
  void UpdateUpgradeButton();
  void Refresh(LobbyUpgradeButton& upgrade);
  void OnClickUpgradeButton(LobbyUpgradeButton& upgrade);
  void SettingOpen();
  void SettingHapticToggle();
  void SettingSoundToggle();

  // Run HUD.
  void OnChangeCrimeStar(bool force);
  void OnChangeStuff(bool anim);
  void OnChangeGameState();
  void ShowWasted();

  // Starts the ending screen (two seconds later) and returns at once; the finish calls it
  // once per successful run, after the payout.
  void ShowEnding();
  // The made-up rows around a player with star score `star` at rank `ranking`: three below,
  // then one per further other row above; names drawn from the built-in list. Fills `rows` in
  // place (cleared first), so an ending reuses the storage kept at start.
  void MakeVirtualRanking(int star, int ranking, std::vector<VirtualRankingData>& rows) const;

  // Designer data (the code keeps the values marked so).
  engine::Ref<engine::GameObject> lobbyUpgradeRoot;
  LobbyUpgradeButton lobbyMoneyUpgrade;
  LobbyUpgradeButton lobbySpeedUpgrade;
  engine::Ref<engine::Text> lobbyStageText;
  engine::Ref<engine::Text> moneyText;
  int lastMoney = 0;         // code
  engine::Tween moneyTween;  // code
  engine::Ref<engine::RectTransform> gameStarImageRoot;
  std::vector<engine::Ref<engine::Image>> gameStarImage;
  std::vector<engine::Sequence> gameStarImageSeq;  // code
  engine::Ref<engine::GameObject> gameValueObject;
  engine::Ref<engine::Text> gameValueText;
  float lastValue = 0.0f;    // code
  engine::Tween valueTween;  // code
  int lastStar = 0;          // code
  engine::Ref<engine::Animation> settingAnim;
  bool settingOpen = false;  // code
  std::vector<engine::Ref<engine::Image>> endingStarImage;
  std::vector<engine::Sequence> endingStarImageSeq;  // code
  engine::Ref<engine::Button> endingNextButton;
  engine::Ref<engine::Image> endingStarBack;
  engine::Ref<engine::GameObject> endingOtherRoot;
  engine::Ref<engine::GameObject> endingOtherPushRoot;
  std::vector<engine::Ref<engine::GameObject>> endingRankingOtherList;
  engine::Ref<engine::GameObject> endingRankingPlayer;
  // The ending screen's headline ("Stage {0} Clear!") and the money the run earned.
  engine::Ref<engine::Text> endingTitleText;
  engine::Ref<engine::Text> endingIncomeText;
  engine::Ref<engine::Button> retryButton;
  engine::Ref<engine::Image> wastedImage;
  engine::Ref<engine::GameObject> moneyScreen;
  engine::Ref<engine::GameObject> lobbyScreen;
  engine::Ref<engine::GameObject> wastedScreen;
  engine::Ref<engine::GameObject> gameScreen;
  engine::Ref<engine::GameObject> endingScreen;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void StartPulses();
  void LobbyUpgrade(LobbyUpgradeButton& upgrade);
  void AnimateGameStar(int index, float x, int appearIndex);

  engine::Routine EndingRoutine();
  void ShowEndingHeadline();
  void AnimateEndingStar(int index, float x, int appearIndex);
  void MakeSpareRankingRows();
  void KeepRoomForSparkles();
  void AddRankingRows(int count);
  engine::GameObject* TakeSpareRankingRow();
  const engine::GameObject* LastRankingRow() const;
  engine::GameObject* CopyRankingRow(const engine::TreeCopy& row, size_t place);
  void PlaceRankingRows();
  void FillRankingRows();
  void ClimbRanking(int s0, int s1, int p, int c);
  void PushOvertakenRows(int p, int c);
  void FadeRankingRows();
  void ShowNextButton();
  // Stops whatever of the ending screen still runs, so nothing of it acts after a stage load.
  void StopEnding();

  // The ending screen under way: its routine, the ranking's climb and its two counts.
  engine::Routine endingRoutine_;
  engine::Sequence rankingClimb_;
  engine::Tween rankingScoreCount_;
  engine::Tween rankingRankCount_;
  engine::Tween incomeCount_;
  // Hidden rows made at start for the endings' longest climbs, taken in order.
  std::vector<engine::Ref<engine::GameObject>> spareRankingRows_;
  // The made-up rows of the ending on screen.
  std::vector<VirtualRankingData> endingRows_;
};

}  // namespace game
