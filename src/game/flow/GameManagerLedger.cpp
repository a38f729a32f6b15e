// The game manager's books of a run: the carried goods, the money they pay, the crime stars with
// their grades (each grade change brings or sends away police and changes the game speed) and
// the run's income.
#include "game/dev/RunTrace.h"
#include "game/flow/Callback.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/services/SaveManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/PlayCanvas.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// More goods than this on the tower and the chase camera pulls back.
constexpr size_t kFarCameraStuffCount = 10;
constexpr float kLostStarFactor = -0.75f;

void RaiseEvent(CallbackType type) {
  if (Callback::Instance) Callback::Instance->Call(type);
}

float MoneyUpgradeValue() {
  return SaveManager::Instance ? SaveManager::Instance->GetUpgradeValue(UpgradeType::MONEY) : 1.0f;
}

// To the nearest whole number, halves to the even neighbour (12.5 pays 12, 13.5 pays 14).
// Saturates instead of overflowing: a price or ratio out of all proportion pays the most a
// purse holds, never an undefined amount.
int RoundMoney(float value) {
  if (std::isnan(value)) return 0;
  double rounded = std::nearbyint(static_cast<double>(value));
  return static_cast<int>(std::clamp(rounded, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

void GameManager::AddStuff(Stuff& stuff) {
  stuff.SetTrigger(true);
  // A taken good is never touched again: its volume leaves the physics world, so a tall tower
  // costs the physics step nothing.
  if (auto* volume = stuff.GetComponent<engine::Collider>()) volume->SetEnabled(false);
  if (PlayerUnit* player = playerObject.Get()) player->AddStuff(stuff);
  stuffList.emplace_back(&stuff);
  RunTrace::Write("theft", {{"kind", engine::EnumName(stuff.stuffType)}, {"price", stuff.GetStagePrice()}});
  AddStar(stuff.GetPrice() * stageStarRatio);
  StuffCam();
  RaiseEvent(CallbackType::ON_CHANGE_STUFF);
  if (PlayCanvas::Instance)
    PlayCanvas::Instance->CreateStuffPrice(stuff.transform().GetPosition(), stuff.GetStagePrice());
}

const std::vector<engine::Ref<Stuff>>& GameManager::RemoveStuff(bool income, int count, float incomeRatio) {
  size_t n = std::min(static_cast<size_t>(std::max(count, 0)), stuffList.size());
  std::vector<engine::Ref<Stuff>>& removed = removedStuff_;
  removed.assign(stuffList.begin(), stuffList.begin() + static_cast<std::ptrdiff_t>(n));
  if (PlayerUnit* player = playerObject.Get()) player->RemoveStuff(removed);
  stuffList.erase(stuffList.begin(), stuffList.begin() + static_cast<std::ptrdiff_t>(n));
  for (const engine::Ref<Stuff>& ref : removed) {
    Stuff* stuff = ref.Get();
    if (!stuff) continue;
    if (income) {
      PayStuff(*stuff, incomeRatio);
    } else {
      RunTrace::Write("remove", {{"kind", engine::EnumName(stuff->stuffType)}, {"paid", 0}});
      AddStar(kLostStarFactor * stuff->GetPrice() * stageStarRatio);
    }
  }
  StuffCam();
  RaiseEvent(CallbackType::ON_CHANGE_STUFF);
  return removed;
}

void GameManager::PayStuff(const Stuff& stuff, float incomeRatio) {
  int amount = RoundMoney(stuff.GetStagePrice() * incomeRatio * MoneyUpgradeValue());
  RunTrace::Write("remove", {{"kind", engine::EnumName(stuff.stuffType)}, {"paid", amount}});
  AddIncome(static_cast<float>(amount));
  if (SaveManager::Instance) SaveManager::Instance->AddMoney(amount);
  if (PlayCanvas::Instance) PlayCanvas::Instance->CreateMoney(amount);
}

void GameManager::StuffCam() {
  if (_state != GameState::GAME || !CameraManager::Instance) return;
  CameraType type = stuffList.size() > kFarCameraStuffCount ? CameraType::CRIME3 : CameraType::CRIME0;
  CameraManager::Instance->ActionCamChange(type, 0.5f, engine::BlendStyle::EASE_OUT);
}

void GameManager::AddIncome(float value) {
  currentStageIncome = std::max(currentStageIncome + value, 0.0f);
  RaiseEvent(CallbackType::ON_CHANGE_INCOME);
}

void GameManager::AddStar(float value) {
  int before = GetStarGrade();
  crimeStar = std::max(0.0f, crimeStar + value);
  int after = GetStarGrade();
  RunTrace::Write("star", {{"value", crimeStar}, {"grade", after}});
  if (before != after) {
    // A rise brings more police: their siren.
    if (after > before) SoundManager::Play("SIREN", 0.6f);
    ApplyPoliceRow(after, after > before);
    TracePolice();
  }
  UpdateSpeed();
  RaiseEvent(CallbackType::ON_CHANGE_CRIMESTAR);
}

// Only the row of the new grade is applied, also when one change crosses several grades.
void GameManager::ApplyPoliceRow(int grade, bool up) {
  using enum PoliceType;
  if (up) {
    switch (grade) {
      case 1: SpawnPolice(HUMAN, 4); break;
      case 2: SpawnPolice(HUMAN, 4); break;
      case 3:
        SpawnPolice(HUMAN, 3);
        SpawnPolice(CAR, 3);
        break;
      case 4:
        SpawnPolice(CAR, 3);
        SpawnPolice(HUMAN, 3);
        SpawnPolice(HELICOPTER, 3);
        break;
      case 5:
        SpawnPolice(HELICOPTER, 3);
        SpawnPolice(HUMAN, 2);
        SpawnPolice(CAR, 3);
        break;
      default: break;
    }
    return;
  }
  switch (grade) {
    case 0: DestroyPolice(HUMAN, 4); break;
    case 1: DestroyPolice(HUMAN, 4); break;
    case 2:
      DestroyPolice(HUMAN, 3);
      DestroyPolice(CAR, 3);
      break;
    case 3:
      DestroyPolice(CAR, 3);
      DestroyPolice(HUMAN, 3);
      DestroyPolice(HELICOPTER, 3);
      break;
    case 4:
      DestroyPolice(HELICOPTER, 3);
      DestroyPolice(HUMAN, 2);
      DestroyPolice(CAR, 3);
      break;
    default: break;
  }
}

void GameManager::TracePolice() const {
  RunTrace::Write("police", {{"HUMAN", static_cast<int>(PoliceCount(PoliceType::HUMAN))},
                             {"CAR", static_cast<int>(PoliceCount(PoliceType::CAR))},
                             {"HELICOPTER", static_cast<int>(PoliceCount(PoliceType::HELICOPTER))}});
}

int GameManager::GradeOf(float value, float* currentRatio) {
  struct Band {
    float from;
    float to;
    int grade;
  };
  static constexpr Band kBands[] = {{STAR_VALUE4, STAR_VALUE5, 4},
                                    {STAR_VALUE3, STAR_VALUE4, 3},
                                    {STAR_VALUE2, STAR_VALUE3, 2},
                                    {STAR_VALUE1, STAR_VALUE2, 1}};
  if (value >= STAR_VALUE5) {
    if (currentRatio) *currentRatio = 1.0f;
    return 5;
  }
  for (const Band& b : kBands) {
    if (value >= b.from) {
      if (currentRatio) *currentRatio = (b.to - value) / (b.to - b.from);
      return b.grade;
    }
  }
  if (currentRatio) *currentRatio = (STAR_VALUE1 - value) / STAR_VALUE1;
  return 0;
}

int GameManager::GetStarGrade() const { return GradeOf(crimeStar, nullptr); }

int GameManager::GetStarGrade(float& currentRatio) const { return GradeOf(crimeStar, &currentRatio); }

int GameManager::GetIncomeGrade() const { return GradeOf(currentStageIncome, nullptr); }

}  // namespace game
