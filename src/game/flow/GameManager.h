// The manager of the game scene: loads stages by number, drives the state of play (lobby, run,
// ending, death), keeps the game speed and the per-run values the rest of the game reads (the
// loaded stage, its path and ending, its balance ratios, the run's income, the carried goods,
// the crime stars and the police units). Every write of the state is raised on the event bus.
//
// Start-up: it registers itself when created and loads the first stage when it starts. Scene
// starts run in hierarchy order, so the game scene keeps this manager's object after every
// component that listens at start (the screen canvas): their listeners are in place before the
// first load raises LOBBY.
#pragma once

#include "game/ending/EndingObject.h"
#include "game/flow/GameState.h"
#include "game/police/OfficerFormation.h"
#include "game/police/PoliceCarLanes.h"
#include "game/police/PoliceObject.h"
#include "game/police/PoliceSightLine.h"
#include "game/police/StageSetting.h"
#include "game/runner/PlayerUnit.h"
#include "game/runner/Stuff.h"
#include "game/street/StreetSellArea.h"
#include "game/street/StreetSplitArea.h"
#include "game/ui/GameCanvas.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/data/AssetRef.h"
#include "platform/motion/PathCreator.h"
#include "platform/motion/Routine.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/Tween.h"
#include "platform/render/ParticleSystem.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace game {

class ObjectPool;

class GameManager : public engine::Component {
  SS_OBJECT(GameManager, engine::Component)

 public:
  static constexpr int STAGE_END = 30;
  static constexpr float BASE_MOVESPEED = 60.0f;
  static constexpr float STREET_WIDTH = 40.0f;
  static constexpr float JUMP_BONUS = 10.0f;
  // Goods a run carries (and takes off at once) in all but the tallest towers: room is kept
  // from the start, so the lists and the tower grow no more mid-run below that.
  static constexpr size_t GOODS_ROOM = 256;
  static constexpr float STAR_VALUE1 = 20.0f;
  static constexpr float STAR_VALUE2 = 100.0f;
  static constexpr float STAR_VALUE3 = 200.0f;
  static constexpr float STAR_VALUE4 = 300.0f;
  static constexpr float STAR_VALUE5 = 400.0f;

  static GameManager* Instance;

  GameManager();

  void Fields(engine::FieldVisitor& v) override;

  // For designers and tests: the first load of the next game scene loads `stage` instead of
  // the saved stage + 1. Nothing else changes.
  static void SetFirstStage(std::optional<int> stage);

  // ---- State and stages -------------------------------------------------------------------
  GameState GetState() const { return _state; }
  // True from the moment the stage is cleared (the ending screen shows) until the next loads.
  bool IsStageCleared() const { return stageCleared; }
  // Stores the state and raises ON_CHANGE_GAMESTATE, also when it does not change.
  void SetState(GameState state);

  EndingObject* GetStageEnding() const { return stageEnding.Get(); }
  float GetStageIncome() const { return currentStageIncome; }
  engine::GameObject* GetStageObject() const { return stageObject.Get(); }
  const std::vector<engine::Ref<StreetSplitArea>>& GetStageSplitAreas() const { return stageSplitArea; }
  const std::vector<engine::Ref<StreetSellArea>>& GetStageLeftSellAreas() const { return stageLeftSellArea; }
  float GetStageIncomeRatio() const { return stageIncomeRatio; }
  int GetCurrentStage() const { return currentLevel; }
  PlayerUnit* GetPlayerUnit() const { return playerObject.Get(); }
  float GetMoveSpeed() const { return moveSpeed; }

  // The lobby's start control, the death screen's retry, the ending screen's next (bound in
  // the scene), and the reloads.
  void GameStart();
  void GameDeath();
  void DeathRestart();
  void Restart();
  void NextStage();
  void PrevStage();
  // The runner passed the end of the path: the finish (GameManagerFinish.cpp).
  void GameEnd();

  void LoadStage(int level, bool isAd = true);
  void CleanStage();
  // 60 + 12 per star grade, times the speed upgrade.
  void UpdateSpeed();
  // The template number of a stage: 1 to 30, then 2 to 30 over and over.
  static int ClampLevel(int l);

  // ---- Ledger and crime stars (GameManagerLedger.cpp) --------------------------------------
  // A theft: the good goes onto the tower and the list, raises the stars and shows its price.
  void AddStuff(Stuff& stuff);
  // Takes the `count` oldest goods off the tower; with `income` each pays its stage price times
  // `incomeRatio` and the money upgrade, otherwise each lowers the stars. Gives the removed
  // goods for the caller to animate (none when nothing was carried), in storage kept for the
  // next removal: valid until RemoveStuff runs again.
  const std::vector<engine::Ref<Stuff>>& RemoveStuff(bool income, int count = 1, float incomeRatio = 1.0f);
  void AddIncome(float value);
  void AddStar(float value);
  int GetStarGrade() const;
  // Also gives the part of the current grade's band still to go (1 at the top grade).
  int GetStarGrade(float& currentRatio) const;
  int GetIncomeGrade() const;
  const std::vector<engine::Ref<Stuff>>& GetStuffList() const { return stuffList; }
  int GetEndStuffCount() const { return endStuffCount; }
  float GetCrimeStar() const { return crimeStar; }

  // ---- Police (GameManagerPolice.cpp) -----------------------------------------------------
  void SpawnPolice(PoliceType type, int count);
  // Removes up to `count` of the newest units of `type`; each shrinks back into the pool.
  void DestroyPolice(PoliceType type, int count);
  // Places cars and helicopters on their formation places (entering ones close in first).
  void UpdatePoliceObject();
  // Formation place of vehicle `index` in the police frame, with sway.
  engine::Vec3 CalcPoliceCarPos(int index) const;
  engine::Vec3 CalcPoliceHelicopterPos(int index) const;
  // Where an officer on foot runs to, in the police frame: beside and a little behind the
  // runner, one each side per pair, and never in the camera's sight line to him.
  engine::Vec3 GetOfficerPlace(const PoliceObject& officer) const;
  // The same with this frame's sight line, when the caller has it already.
  engine::Vec3 GetOfficerPlace(const PoliceObject& officer, const PoliceSightLine& sight) const;
  // Where this frame's cars stand, so the officers keep out of them.
  const PoliceCarLanes& GetCarLanes() const { return carLanes; }
  // At the finish the cars and helicopters give up the chase and shrink away, so that none
  // stands in the finish views.
  void DismissPoliceVehicles();
  const std::vector<engine::Ref<PoliceObject>>& GetPoliceList(PoliceType type) const { return UnitsOf(type); }
  void UpdateSellAreaOffset();
  size_t PoliceCount(PoliceType type) const;
  engine::Vec3 GetSellOffset() const { return sellOffset; }

  // Designer data.
  engine::Ref<GameCanvas> gameCanvas;
  engine::Ref<PlayerUnit> playerObject;
  engine::Asset<StageSetting> stageSetting;
  float moveSpeed = BASE_MOVESPEED;
  std::vector<engine::Ref<engine::ParticleSystem>> endingParticle;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void UpdateDevelopmentKeys();
  void CollectStage(engine::GameObject& stage);
  void ApplyPoliceRow(int grade, bool up);
  void PayStuff(const Stuff& stuff, float incomeRatio);
  void StuffCam();
  void TracePolice() const;
  PoliceObject* SpawnOfficer(PlayerUnit& player, ObjectPool& pool);
  PoliceObject* SpawnVehicle(PoliceType type, int index, PlayerUnit& player, ObjectPool& pool);
  void PlaceVehicles(PoliceType type);
  // The sideways swerve of car `index` round the pedestrians ahead of it this frame.
  float SwerveCar(int index, engine::Vec3 lane, std::span<const engine::Vec3> people);
  // An officer whom a car has come up on steps out beside it (after the cars have moved, so
  // that no frame shows him inside one).
  void KeepOfficersOffCars();
  // The active pedestrians near the formation, in the police frame; how many were written.
  size_t PeopleNearFormation(std::span<engine::Vec3> out) const;
  // The finish (GameManagerFinish.cpp).
  void BuildFinish();
  void FinishComplete();
  engine::Routine GameEndAllDrop(float time);
  static int GradeOf(float value, float* currentRatio);

  engine::Ref<engine::GameObject> stageObject;
  engine::Ref<engine::PathCreator> stagePath;
  int currentLevel = 0;
  engine::Ref<EndingObject> stageEnding;
  engine::Sequence endingSeq;
  // The final drop of the finish under way.
  engine::Routine endingDrop;
  // The walk over the bonus zone, in seconds, for the finish under way.
  float toEndBonusTime = 0.0f;
  float currentStageIncome = 0.0f;
  bool stageCleared = false;
  float stageIncomeRatio = 1.0f;
  float stageStarRatio = 1.0f;
  std::vector<engine::Ref<StreetSplitArea>> stageSplitArea;
  std::vector<engine::Ref<StreetSellArea>> stageLeftSellArea;
  engine::Vec3 sellOffset;
  engine::Tween sellOffsetTween;
  bool isSellArea = false;
  std::vector<engine::Ref<Stuff>> stuffList;
  std::vector<engine::Ref<Stuff>> removedStuff_;
  // The units of each kind in the order they came, by the kind's number: every officer looks
  // his list up every frame.
  std::array<std::vector<engine::Ref<PoliceObject>>, POLICE_TYPE_COUNT> policeDic;
  std::vector<engine::Ref<PoliceObject>>& UnitsOf(PoliceType type) { return policeDic[static_cast<size_t>(type)]; }
  const std::vector<engine::Ref<PoliceObject>>& UnitsOf(PoliceType type) const {
    return policeDic[static_cast<size_t>(type)];
  }
  PoliceCarLanes carLanes;
  // Kept between the officers' asks in a frame; GetOfficerPlace is a read for its callers.
  mutable OfficerFormation officerFormation;
  std::array<float, PoliceCarLanes::MAX_CARS> carSwerve{};
  float crimeStar = 0.0f;
  int endStuffCount = 0;
  GameState _state = GameState::LOBBY;
};

}  // namespace game
