// The runner's contacts with street content: the dispatch of first touches and of leaving, the
// thefts, obstacle hits, loose goods, split and sell areas, select gates and, during the finish,
// the ending stage's bonus tiles; the pickups with their timed magnet and boost and the
// magnet's own volume; and the selling routine.
//
// The magnet, boost and selling routines may still be waiting when a stage is reloaded. Their
// cancellation sources also cancel once the stage they started on is being cleaned, so such a
// routine ends quietly and never acts on the next stage.
#include "game/dev/RunTrace.h"
#include "game/ending/EndingBonusArea.h"
#include "game/ending/EndingObject.h"
#include "game/flow/CameraFraming.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerUnit.h"
#include "game/runner/Stuff.h"
#include "game/services/SaveManager.h"
#include "game/services/SoundManager.h"
#include "game/street/EffectBurst.h"
#include "game/street/StreetHuman.h"
#include "game/street/StreetItem.h"
#include "game/street/StreetObject.h"
#include "game/street/StreetSelectObject.h"
#include "game/ui/PlayCanvas.h"
#include "platform/core/MathUtil.h"
#include "platform/motion/RoutineWait.h"
#include "platform/motion/Tweens.h"
#include "platform/time/Random.h"

#include <algorithm>

namespace game {

namespace {

constexpr const char* kStealEffect = "Prefabs/Effect/Steal";
constexpr float kMagnetTime = 3.0f;
constexpr float kBoostTime = 2.0f;
constexpr float kSellInterval = 0.1f;
// An obstacle costs this share of the carried goods, at least one.
constexpr float kObstacleShare = 0.33f;
// A broken-through obstacle tips forward by this many degrees while it shrinks away.
constexpr float kKnockDownTilt = 80.0f;
// Quick: the camera, 33 or more units behind the runner, reaches it in about a third of a second.
constexpr float kKnockDownTime = 0.2f;

void Haptic(engine::HapticType kind) {
  if (SaveManager::Instance) SaveManager::Instance->Haptic(kind);
}

void PlaySFX(const char* key, float volume) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(key, volume, 1.0f);
}

float MoneyUpgradeValue() {
  return SaveManager::Instance ? SaveManager::Instance->GetUpgradeValue(UpgradeType::MONEY) : 1.0f;
}

// A cancellation source that also cancels once the loaded stage goes.
engine::CancellationSource StageSource() {
  engine::GameObject* stage = GameManager::Instance ? GameManager::Instance->GetStageObject() : nullptr;
  return stage ? engine::CancellationSource(*stage) : engine::CancellationSource();
}

// A spot on a stall or tile around a landing point: x within ±10, z within ±5 in its own axes.
engine::Vec3 ScatterAround(const engine::Transform& landing) {
  engine::Vec3 offset{engine::Random::Range(-10.0f, 10.0f), 0.0f, engine::Random::Range(-5.0f, 5.0f)};
  return landing.GetPosition() + landing.GetRotation() * offset;
}

// A bonus tile of the ending stage crossed during the finish: it pays its bonus and takes a
// tenth of the goods carried when the finish began (at least one), as long as that many are left.
void ContactEndingBonus(PlayerUnit& runner, engine::GameObject& touched) {
  EndingBonusArea* area = touched.GetComponent<EndingBonusArea>();
  if (!area) area = touched.GetComponentInChildren<EndingBonusArea>(false);
  GameManager& game = *GameManager::Instance;
  int count = std::max(1, static_cast<int>(static_cast<float>(game.GetEndStuffCount()) * 0.1f));
  if (!area || static_cast<int>(game.GetStuffList().size()) < count) return;
  Haptic(engine::HapticType::MEDIUM_IMPACT);
  PlaySFX("SELL", 0.5f);
  if (engine::MeshRenderer* tile = area->GetComponent<engine::MeshRenderer>()) {
    engine::Tweens::Fade(*tile->GetMaterial(), "_SolidColor", 0.5f, 0.2f)
        .SetLoops(2, engine::LoopType::YOYO)
        .SetLink(tile);
  }
  float money = area->GetMoneyValue();
  // Rounded once, so the run's income and the saved money get the same whole payment.
  int paid = engine::RoundHalfEven(money * MoneyUpgradeValue());
  game.AddIncome(static_cast<float>(paid));
  if (SaveManager::Instance) SaveManager::Instance->AddMoney(paid);
  if (PlayCanvas::Instance) PlayCanvas::Instance->CreateMoney(engine::RoundHalfEven(money));
  RunTrace::Write("payout", {{"from", "bonus"}, {"paid", paid}});
  const std::vector<engine::Ref<Stuff>>& taken = game.RemoveStuff(true, count, 1.0f);
  EndingObject* ending = game.GetStageEnding();
  engine::Vec3 from = runner.transform().GetPosition();
  engine::Transform* landing = ending ? ending->GetNearestSellStackPosition(from) : nullptr;
  if (!landing) return;
  float sum = 0.0f;
  for (const engine::Ref<Stuff>& ref : taken) {
    Stuff* good = ref.Get();
    if (!good) continue;
    sum += good->GetStagePrice();
    engine::Tweens::Jump(good->transform(), ScatterAround(*landing), 10.0f, 1, 0.5f);
  }
  if (PlayCanvas::Instance) PlayCanvas::Instance->CreateStuffPrice((from + landing->GetPosition()) * 0.5f, sum);
}

// Each kind's street object is that kind's component; one that is not is a content error and
// is skipped.
template <class T>
T* As(StreetObject& street) {
  return street.GetType().IsA(T::StaticType()) ? static_cast<T*>(&street) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------------------------

void PlayerUnit::OnTriggerEnter(engine::Collider& other) {
  GameManager* game = GameManager::Instance;
  if (!game) return;
  engine::GameObject& touched = other.gameObject();
  if (game->GetState() == GameState::GAME) {
    if (StreetObject* street = StreetObject::FindOn(touched)) {
      OnStreetContact(*street, touched);
    } else {
      ContactStuff(touched);
    }
  }
  // Read again: a contact above may have changed the state.
  if (game->GetState() == GameState::ENDING) ContactEndingBonus(*this, touched);
}

void PlayerUnit::OnStreetContact(StreetObject& street, engine::GameObject& touched) {
  RunTrace::Write("contact", {{"type", engine::EnumName(street.GetStreetType())}});
  switch (street.GetStreetType()) {
    case StreetType::HUMAN:
      if (auto* human = As<StreetHuman>(street)) ContactHuman(*human, touched);
      break;
    case StreetType::OBSTACLE: ContactObstacle(touched); break;
    case StreetType::ITEM:
      if (auto* item = As<StreetItem>(street)) ContactItem(*item);
      break;
    case StreetType::SPLIT:
      if (auto* area = As<StreetSplitArea>(street)) {
        splitArea = area;
        ItemJumpCancel();
      }
      break;
    case StreetType::SELL:
      if (auto* area = As<StreetSellArea>(street)) ContactSellArea(*area);
      break;
    case StreetType::SELECT:
      if (auto* pane = As<StreetSelectObject>(street)) ContactSelect(*pane);
      break;
  }
}

void PlayerUnit::OnTriggerExit(engine::Collider& other) {
  GameManager* game = GameManager::Instance;
  if (!game || game->GetState() != GameState::GAME) return;
  StreetObject* street = StreetObject::FindOn(other.gameObject());
  if (!street) return;
  // The runner keeps the height the ground left it at, and `sellArea` keeps the area.
  if (street->GetStreetType() == StreetType::SPLIT) splitArea = nullptr;
  if (street->GetStreetType() == StreetType::SELL) sellAreaToken.Cancel();
}

// ---------------------------------------------------------------------------------------------
// Thefts, obstacles and loose goods
// ---------------------------------------------------------------------------------------------

void PlayerUnit::ContactHuman(StreetHuman& human, engine::GameObject& touched) {
  if (human.IsTrigger()) return;
  Haptic(engine::HapticType::MEDIUM_IMPACT);
  PlaySFX("STEAL", 0.5f);
  human.StealStuff(false);
  if (engine::GameObject* burst = EffectBurst::Play(kStealEffect)) {
    burst->transform().SetPosition(touched.transform().GetPosition() + engine::Vec3::Up() * 7.0f);
  }
}

void PlayerUnit::ContactObstacle(engine::GameObject& touched) {
  GameManager& game = *GameManager::Instance;
  Haptic(engine::HapticType::WARNING);
  float carried = static_cast<float>(game.GetStuffList().size());
  int count = std::max(1, static_cast<int>(carried * kObstacleShare));
  const std::vector<engine::Ref<Stuff>>& lost = game.RemoveStuff(false, count, 1.0f);
  if (lost.empty()) {
    if (engine::Animator* a = anim.Get()) a->SetTrigger("Death");
    PlaySFX("DEATH", 1.0f);
    RunTrace::Write("death", {{"distance", distanceTravelled}});
    game.GameDeath();
    return;
  }
  ShowLostValue(lost);
  DropLostStuff(lost);
  KnockDown(touched);
  PlayHitFlash();
  PlaySFX("HIT", 1.0f);
  if (CameraFraming::Instance) CameraFraming::Instance->Shake();
}

// The part the runner broke through tips forward and shrinks away, so that it does not stand
// between the camera and him while the camera passes it.
void PlayerUnit::KnockDown(engine::GameObject& obstacle) {
  engine::Transform& t = obstacle.transform();
  engine::Tweens::Rotate(t, t.GetEulerAngles() + engine::Vec3{kKnockDownTilt, 0.0f, 0.0f}, kKnockDownTime)
      .SetEase(engine::Ease::OUT_QUAD)
      .SetLink(&obstacle);
  engine::Tweens::Scale(t, engine::Vec3::Zero(), kKnockDownTime).SetEase(engine::Ease::OUT_QUAD).SetLink(&obstacle);
}

// The value lost over the runner's head, in red.
void PlayerUnit::ShowLostValue(const std::vector<engine::Ref<Stuff>>& lost) {
  float value = 0.0f;
  for (const engine::Ref<Stuff>& ref : lost) {
    if (const Stuff* good = ref.Get()) value += engine::RoundHalfEvenF(good->GetStagePrice());
  }
  if (PlayCanvas::Instance)
    PlayCanvas::Instance->CreateLostPrice(transform().GetPosition() + engine::Vec3::Up() * 8.0f, value);
}

// Each lost good hops off in a random flat direction and shrinks away, then is switched off; it
// stays an object of the stage.
void PlayerUnit::DropLostStuff(const std::vector<engine::Ref<Stuff>>& lost) {
  engine::Vec3 from = transform().GetPosition();
  for (const engine::Ref<Stuff>& ref : lost) {
    Stuff* good = ref.Get();
    if (!good) continue;
    engine::Vec3 direction =
        engine::Normalize({engine::Random::Range(-1.0f, 1.0f), 0.0f, engine::Random::Range(-1.0f, 1.0f)});
    engine::Transform& t = good->transform();
    engine::Tweens::Jump(t, from + direction * 20.0f, 5.0f, 1, 0.75f);
    engine::Ref<engine::GameObject> object(&good->gameObject());
    engine::Tweens::Scale(t, engine::Vec3::Zero(), 0.75f)
        .SetDelay(0.5f)
        .SetEase(engine::Ease::IN_BACK)
        .OnComplete([object] {
          if (object) object->SetActive(false);
        });
  }
}

// All renderers flash red together, up to half strength and back in 0.4 s; a new hit restarts it.
void PlayerUnit::PlayHitFlash() {
  hitEffectSeq.Kill();
  hitEffectSeq = engine::Sequence::Create();
  for (const engine::Ref<engine::Renderer>& ref : renderers) {
    engine::Renderer* render = ref.Get();
    if (!render) continue;
    engine::Material* material = render->GetMaterial();
    material->SetColor("_SolidColor", {1.0f, 0.0f, 0.0f, 0.0f});
    engine::Ref<engine::Material> m(material);
    hitEffectSeq.Join(engine::Tweens::Fade([m] { return m ? m->GetColor("_SolidColor") : engine::Color::Clear(); },
                                           [m](engine::Color c) {
                                             if (m) m->SetColor("_SolidColor", c);
                                           },
                                           0.5f, 0.2f)
                          .SetLoops(2, engine::LoopType::YOYO)
                          .SetLink(material));
  }
}

void PlayerUnit::ContactStuff(engine::GameObject& touched) {
  Stuff* good = touched.GetComponent<Stuff>();
  if (!good || good->IsTrigger()) return;
  RunTrace::Write("contact", {{"type", "STUFF"}});
  Haptic(engine::HapticType::MEDIUM_IMPACT);
  GameManager::Instance->AddStuff(*good);
  PlaySFX("STEAL", 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Select gates
// ---------------------------------------------------------------------------------------------

// The glass sounds at every touch, also once the gate has been chosen.
void PlayerUnit::ContactSelect(StreetSelectObject& pane) {
  pane.onEnterEvent.Invoke(pane);
  PlaySFX("GLASS", 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Pickups
// ---------------------------------------------------------------------------------------------

void PlayerUnit::ContactItem(StreetItem& item) {
  if (item.IsUse()) return;
  Haptic(engine::HapticType::MEDIUM_IMPACT);
  RunTrace::Write("pickup", {{"type", engine::EnumName(item.GetItemType())}});
  switch (item.GetItemType()) {
    case StreetItemType::MAGNET:
      itemMagnetToken.Cancel();
      itemMagnetToken = StageSource();
      ItemMagnet();
      PlaySFX("PICKUP", 0.5f);
      break;
    case StreetItemType::BOOST:
      itemBoostToken.Cancel();
      itemBoostToken = StageSource();
      ItemBoost();
      PlaySFX("PICKUP", 0.5f);
      break;
    case StreetItemType::JUMP:
      itemJumpTween.Kill();
      itemJumpTween = item.JumpInit(transform());
      if (engine::Animator* a = anim.Get()) a->SetTrigger("Jump");
      PlaySFX("JUMP", 0.75f);
      break;
    case StreetItemType::JUMP_BONUS: {
      PlaySFX("STEAL", 0.5f);
      // The label shows the base reward; the money paid includes the upgrade.
      float reward = GameManager::JUMP_BONUS * MoneyUpgradeValue();
      GameManager::Instance->AddIncome(reward);
      if (SaveManager::Instance) SaveManager::Instance->AddMoney(engine::RoundHalfEven(reward));
      if (PlayCanvas::Instance) PlayCanvas::Instance->CreateMoney(static_cast<int>(GameManager::JUMP_BONUS));
      break;
    }
  }
  item.Use();
}

engine::Routine PlayerUnit::ItemMagnet() {
  engine::CancellationToken token = itemMagnetToken.Token();
  isItemMagnet = true;
  if (TriggerEvent* magnet = magnetTrigger.Get()) magnet->gameObject().SetActive(true);
  co_await engine::Delay(kMagnetTime, token);
  isItemMagnet = false;
  if (TriggerEvent* magnet = magnetTrigger.Get()) magnet->gameObject().SetActive(false);
}

engine::Routine PlayerUnit::ItemBoost() {
  engine::CancellationToken token = itemBoostToken.Token();
  isItemBoost = true;
  if (engine::GameObject* trail = boostTrail.Get()) trail->SetActive(true);
  co_await engine::Delay(kBoostTime, token);
  isItemBoost = false;
  if (engine::GameObject* trail = boostTrail.Get()) trail->SetActive(false);
}

// The magnet robs pedestrians and takes loose goods inside its own volume; it ignores every
// other kind of street content, and it does not look at the game state.
void PlayerUnit::MagnetSteal(engine::Collider& other) {
  if (!isItemMagnet) return;
  engine::GameObject& touched = other.gameObject();
  if (StreetObject* street = StreetObject::FindOn(touched)) {
    StreetHuman* human = street->GetStreetType() == StreetType::HUMAN ? As<StreetHuman>(*street) : nullptr;
    if (!human) return;
    human->StealStuff(true);
    Haptic(engine::HapticType::MEDIUM_IMPACT);
  } else {
    Stuff* good = touched.GetComponent<Stuff>();
    if (!good || good->IsTrigger() || !GameManager::Instance) return;
    Haptic(engine::HapticType::MEDIUM_IMPACT);
    GameManager::Instance->AddStuff(*good);
  }
  PlaySFX("STEAL", 0.5f);
}

// The runner's height stays where the arc left it.
void PlayerUnit::ItemJumpCancel() {
  itemJumpTween.Kill();
  if (engine::Animator* a = anim.Get()) a->SetTrigger("Run");
}

// ---------------------------------------------------------------------------------------------
// Selling
// ---------------------------------------------------------------------------------------------

void PlayerUnit::ContactSellArea(StreetSellArea& area) {
  sellArea = &area;
  sellAreaToken.Cancel();
  sellAreaToken = StageSource();
  SellArea();
}

// One good from the bottom of the stack every 100 ms of game time, onto the landing point
// nearest to the runner, until the runner leaves or enters another area. An empty stack sells
// nothing and stays silent.
engine::Routine PlayerUnit::SellArea() {
  engine::CancellationToken token = sellAreaToken.Token();
  while (true) {
    co_await engine::Delay(kSellInterval, token);
    StreetSellArea* area = sellArea.Get();
    if (!area) co_return;
    GameManager& game = *GameManager::Instance;
    engine::Transform* landing = area->GetNearestSellStackPosition(transform().GetPosition());
    float incomeBefore = game.GetStageIncome();
    const std::vector<engine::Ref<Stuff>>& sold = game.RemoveStuff(true, 1, area->GetSellRatio());
    if (sold.empty()) continue;
    Haptic(engine::HapticType::MEDIUM_IMPACT);
    PlaySFX("SELL", 0.5f);
    RunTrace::Write("sale", {{"paid", game.GetStageIncome() - incomeBefore}});
    if (!landing) continue;
    for (const engine::Ref<Stuff>& ref : sold) {
      if (Stuff* good = ref.Get()) engine::Tweens::Jump(good->transform(), ScatterAround(*landing), 10.0f, 1, 0.5f);
    }
  }
}

}  // namespace game
