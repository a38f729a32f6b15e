// The game manager: stage loading and cleaning, the states and the speed rule.
#include "game/flow/GameManager.h"

#include "game/dev/RunTrace.h"
#include "game/ending/StageHelper.h"
#include "game/flow/Callback.h"
#include "game/flow/CameraManager.h"
#include "game/runner/PlayerUnit.h"
#include "game/services/ObjectPool.h"
#include "game/services/PublisherLink.h"
#include "game/services/SaveManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/GameCanvas.h"
#include "platform/core/Log.h"
#include "platform/data/FieldVisitor.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/motion/TweenManager.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Animator.h"

#include <algorithm>

namespace game {

// Drives the game from stage to stage. Start-up, the restart, next and previous methods and the
// development keys all end in LoadStage, which cleans the old stage, instantiates the new
// template, collects its parts, hands the path to the player and enters LOBBY. GameStart then
// moves to GAME and GameDeath to DEATH. SetState raises an event without data, so whatever
// listeners read must be in place before it is called.
SS_DEFINE_TYPE(GameManager);
SS_BIND_METHOD(GameManager, GameStart);
SS_BIND_METHOD(GameManager, DeathRestart);
SS_BIND_METHOD(GameManager, Restart);
SS_BIND_METHOD(GameManager, NextStage);
SS_BIND_METHOD(GameManager, PrevStage);

GameManager* GameManager::Instance = nullptr;

namespace {

// Lives outside the manager, so it can be set before one exists. OnStart uses it once and clears
// it.
std::optional<int> firstStage;
// Units of one kind at the top grade at most (16 officers), kept room for from the start.
constexpr size_t kMostUnitsOfAKind = 16;
// Tweens playing at once at a stage's busiest (a big sale, the ending's climb and ranking),
// made room for at start so that play never grows the pool.
constexpr size_t kTweenRoom = 384;

void RaiseEvent(CallbackType type) {
  if (Callback::Instance) Callback::Instance->Call(type);
}

void SwitchCamera(CameraType type, float seconds) {
  if (CameraManager::Instance) CameraManager::Instance->ActionCamChange(type, seconds, engine::BlendStyle::EASE_OUT);
}

float SpeedUpgradeValue() {
  // Without a save manager the factor is 1, which leaves the speed as it is.
  return SaveManager::Instance ? SaveManager::Instance->GetUpgradeValue(UpgradeType::SPEED) : 1.0f;
}

}  // namespace

GameManager::GameManager() = default;

void GameManager::Fields(engine::FieldVisitor& v) {
  v("gameCanvas", gameCanvas);
  v("playerObject", playerObject);
  v("stageSetting", stageSetting);
  v("moveSpeed", moveSpeed);
  v("endingParticle", endingParticle);
}

void GameManager::SetFirstStage(std::optional<int> stage) { firstStage = stage; }

// ---------------------------------------------------------------------------------------------
// Start-up and the frame
// ---------------------------------------------------------------------------------------------

void GameManager::OnCreate() {
  // Only a manager in the same scene counts as a second one; one from another scene is simply
  // replaced as Instance.
  if (Instance && Instance != this && Instance->gameObject().GetScene() == gameObject().GetScene()) {
    // One game at a time: a second manager (a template given one by mistake) would load a
    // stage of its own, whose goods would bring more managers, without end.
    engine::Log::Error("[GameManager] '" + gameObject().GetName() + "' has a second GameManager; it is switched off");
    SetEnabled(false);
    return;
  }
  stuffList.clear();
  stuffList.reserve(GOODS_ROOM);
  removedStuff_.reserve(GOODS_ROOM);
  for (auto& units : policeDic) units.clear();
  Instance = this;
}

void GameManager::OnDestroy() {
  // A manager switched off as a duplicate never became Instance, so its end must not clear the
  // real one's.
  if (Instance == this) Instance = nullptr;
}

void GameManager::OnStart() {
  engine::Time::SetTargetFrameRate(60);
  for (PoliceType type : {PoliceType::HUMAN, PoliceType::CAR, PoliceType::HELICOPTER}) {
    UnitsOf(type).clear();
    // Clearing a vector keeps its capacity, so this room survives the clear in each CleanStage.
    UnitsOf(type).reserve(kMostUnitsOfAKind);
  }
  if (const StageSetting* setting = stageSetting.Get()) setting->Prepare();
  if (engine::TweenManager* tweens = engine::TweenManager::Find()) tweens->Reserve(kTweenRoom);
  // The cars and helicopters drive under the runner's police root.
  const PlayerUnit* player = playerObject.Get();
  if (engine::Transform* root = player ? player->GetPoliceRoot() : nullptr) {
    // Twice the most of a kind, because two kinds, cars and helicopters, go under this root.
    root->gameObject().ReserveChildren(root->gameObject().Children().size() + 2 * kMostUnitsOfAKind);
  }
  int saved = SaveManager::Instance ? SaveManager::Instance->GetLastStage() : 0;
  // With a saved stage of 4 the game opens on 5, and with no save manager on 1. A stage set
  // through SetFirstStage wins over both.
  int level = firstStage.value_or(saved + 1);
  // Cleared so that a later manager starts from the saved stage again.
  firstStage.reset();
  LoadStage(level, true);
}

void GameManager::OnUpdate() {
  UpdateDevelopmentKeys();
  if (_state == GameState::GAME) UpdatePoliceObject();
}

void GameManager::UpdateDevelopmentKeys() {
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::R)) LoadStage(currentLevel, true);
  if (Input::GetKeyDown(KeyCode::ALPHA1)) LoadStage(1, true);
  if (Input::GetKeyDown(KeyCode::A)) LoadStage(currentLevel - 1, true);
  if (Input::GetKeyDown(KeyCode::D)) LoadStage(currentLevel + 1, true);
  if (Input::GetKeyDown(KeyCode::Q)) AddStar(-10.0f);
  if (Input::GetKeyDown(KeyCode::E)) AddStar(10.0f);
}

// ---------------------------------------------------------------------------------------------
// States and stages
// ---------------------------------------------------------------------------------------------

void GameManager::SetState(GameState state) {
  // Set before the event, so a listener that asks for the state gets the new one.
  _state = state;
  RunTrace::Write("state", {{"state", engine::EnumName(state)}});
  RaiseEvent(CallbackType::ON_CHANGE_GAMESTATE);
}

int GameManager::ClampLevel(int l) {
  // Past the last stage the levels cycle through 2 to STAGE_END and leave out stage 1. If
  // STAGE_END were 30, level 31 would give 29 % 29 + 2 = 2, level 59 would give 30, and level 60
  // would give 2 again.
  if (l >= STAGE_END + 1) return ((l - 2) % (STAGE_END - 1)) + 2;
  if (l <= 1) return 1;
  return l;
}

void GameManager::LoadStage(int level, bool isAd) {
  if (level >= 3 && isAd) PublisherLink::Get().CheckTimeAndShowInterstitial();
  crimeStar = 0.0f;
  // Must come before the new instance is stored: CleanStage destroys whatever stageObject refers
  // to, and also clears the path, ending and area lists that CollectStage fills.
  CleanStage();
  // Keeps the number as given; only the template number wraps, so the level goes on counting past
  // STAGE_END.
  currentLevel = level;
  int templateNumber = ClampLevel(level);
  std::string path = engine::Format("Stage/{0}", templateNumber);
  const engine::Prefab* stage = engine::Resources::Get<engine::Prefab>(path);
  engine::GameObject* instance = stage ? stage->Instantiate(nullptr) : nullptr;
  stageObject = instance;
  RunTrace::Write("load", {{"stage", level}, {"template", templateNumber}});
  if (instance) {
    // Goods dropped in the street (taken off, lost, the finish's drop) join the stage.
    instance->ReserveChildren(instance->Children().size() + GOODS_ROOM);
    CollectStage(*instance);
  } else {
    engine::Log::Error("[Game] The stage template '" + path + "' cannot be loaded; the stage stays empty");
  }
  // Needs CollectStage to have run, since that finds the path. If the template failed to load, the
  // path is still null from CleanStage.
  if (PlayerUnit* player = playerObject.Get()) player->Init(stagePath.Get());
  if (SoundManager::Instance) SoundManager::Instance->PlayBGM(SoundManager::MUSIC, SoundManager::MUSIC_VOLUME);
  currentStageIncome = 0.0f;
  stageCleared = false;
  endStuffCount = 0;
  UpdateSpeed();
  SwitchCamera(CameraType::LOBBY, 0.0f);
  // Comes after the resets above, so listeners to the state event find the new stage's income and
  // speed, not the last run's.
  SetState(GameState::LOBBY);
  PublisherLink::Get().CheckNetworkReachability();
}

void GameManager::CollectStage(engine::GameObject& stage) {
  stagePath = stage.GetComponent<engine::PathCreator>();
  stageEnding = stage.GetComponentInChildren<EndingObject>(false);
  std::vector<StreetSellArea*> sellAreas;
  stage.GetComponentsInChildren(sellAreas, true);
  for (StreetSellArea* area : sellAreas) {
    // Areas of other directions are dropped here. The list is appended to, not replaced, and
    // relies on CleanStage having emptied it.
    if (area->GetDirection() == SellAreaDirection::LEFT) stageLeftSellArea.emplace_back(area);
  }
  std::vector<StreetSplitArea*> splitAreas;
  stage.GetComponentsInChildren(splitAreas, true);
  stageSplitArea.assign(splitAreas.begin(), splitAreas.end());
  const StageHelper* helper = stage.GetComponent<StageHelper>();
  // A stage without a helper gets a ratio of 1, which leaves the base prices unchanged.
  stageIncomeRatio = helper ? helper->GetIncomeRatio() : 1.0f;
  stageStarRatio = helper ? helper->GetStarRatio() : 1.0f;
}

void GameManager::CleanStage() {
  for (auto& units : policeDic) units.clear();
  // The ending is stopped first, before the goods and the stage are taken apart below.
  endingSeq.Kill();
  endingDrop.Stop();
  engine::GameObject* stage = stageObject.Get();
  if (PlayerUnit* player = playerObject.Get(); player && player->GetStuffRoot()) {
    // Each SetParent takes the first child out of this transform, so the loop ends once none are
    // left. The goods must move before the stage is destroyed, so that they go with it; with no
    // stage they are left without a parent.
    engine::Transform& carried = player->GetStuffRoot()->transform();
    // The carried goods go away with the stage they came from.
    while (carried.GetChildCount() > 0) carried.GetChild(0)->SetParent(stage ? &stage->transform() : nullptr, true);
  }
  stuffList.clear();
  // The ending particles are on the manager's own list, so they are switched off and kept for the
  // next stage.
  for (const auto& particle : endingParticle) {
    if (engine::ParticleSystem* p = particle.Get()) p->gameObject().SetActive(false);
  }
  if (stage) engine::Destroy(stage);
  stageObject = nullptr;
  stagePath = nullptr;
  stageEnding = nullptr;
  stageLeftSellArea.clear();
  stageSplitArea.clear();
  if (PlayerUnit* player = playerObject.Get()) player->Clear();
  if (ObjectPool::Instance) ObjectPool::Instance->CleanTempRoot();
  // Killed before the offset is zeroed; a tween still running could write to it again.
  sellOffsetTween.Kill();
  sellOffset = engine::Vec3::Zero();
  isSellArea = false;
}

void GameManager::GameStart() {
  // The player starts before the state changes, so listeners to the event meet a runner already
  // under way.
  if (PlayerUnit* player = playerObject.Get()) player->GameStart();
  SetState(GameState::GAME);
  PublisherLink::Get().TryStage(currentLevel, "Stage");
  SwitchCamera(CameraType::CRIME0, 0.5f);
}

void GameManager::GameDeath() { SetState(GameState::DEATH); }

void GameManager::DeathRestart() {
  PublisherLink::Get().ShowInterstitial();
  // Passes false because an interstitial was requested just above; true would let LoadStage ask
  // for a second one.
  LoadStage(currentLevel, false);
}

void GameManager::Restart() { LoadStage(currentLevel, true); }

void GameManager::NextStage() { LoadStage(currentLevel + 1, true); }

void GameManager::PrevStage() { LoadStage(currentLevel - 1, true); }

void GameManager::UpdateSpeed() {
  // Starts from the base each time, so repeated calls do not add up.
  moveSpeed = BASE_MOVESPEED;
  moveSpeed = BASE_MOVESPEED + 12.0f * static_cast<float>(GetStarGrade());
  // The upgrade multiplies the star bonus as well as the base: at grade 2 the bonus is 24, and an
  // upgrade value of 1.5 makes it 36.
  moveSpeed = moveSpeed * SpeedUpgradeValue();
}

}  // namespace game
