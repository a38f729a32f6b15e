// The game manager's police force: units spawned from the pool and removed by the crime-star
// grade, and the formation of cars and helicopters around the runner with its sway. Officers on
// foot chase by themselves (Police).
#include "game/flow/GameManager.h"
#include "game/police/Police.h"
#include "game/police/PoliceSightLine.h"
#include "game/services/ObjectPool.h"
#include "game/street/StreetHuman.h"
#include "platform/time/Time.h"

#include <cmath>

namespace game {

namespace {

constexpr float kHumanStartBehind = 50.0f;
constexpr float kVehicleStartBehind = 100.0f;
// Helicopters drop in from high above their places instead: from behind they would fly in low
// over the camera and cover the runner and the road.
constexpr float kHelicopterStartAbove = 80.0f;
constexpr float kEntryTime = 1.0f;
// An entering vehicle closes in at this many times the game speed.
constexpr float kEntrySpeedFactor = 3.0f;
// Pedestrians this far ahead of or behind the runner can be in a car's way (the formation
// reaches about 40 units either way); at most this many are looked at.
constexpr float kPeopleNearRange = 60.0f;
constexpr size_t kMaxPeopleNear = 48;

const char* PolicePath(PoliceType type) {
  switch (type) {
    case PoliceType::CAR: return "Prefabs/Police Car";
    case PoliceType::HELICOPTER: return "Prefabs/Police Helicopter";
    case PoliceType::HUMAN: break;
  }
  return "Prefabs/Police";
}

// Sideways and forward sway (and up and down for helicopters) of formation place `index`.
engine::Vec3 Sway(int index, engine::Vec3 size, bool vertical) {
  float phi = 0.5f * static_cast<float>(index) + engine::Time::GameTime();
  float c = std::cos(4.0f * phi);
  return {c * size.x * 0.1f, vertical ? c * size.y * 0.1f : 0.0f, std::sin(3.0f * phi) * size.z * 0.2f};
}

// Formation place of vehicle `index` of `type` in the police frame for the runner at `runner`
// (his local position), with the sway of a model of `size`.
engine::Vec3 VehiclePlace(const StageSetting& setting, PoliceType type, int index, engine::Vec3 runner,
                          engine::Vec3 size) {
  bool car = type == PoliceType::CAR;
  engine::Vec3 lane = car ? setting.GetCarPos(index, runner) : setting.GetHelicopterPos(index, runner);
  return lane + Sway(index, size, !car);
}

}  // namespace

void GameManager::SpawnPolice(PoliceType type, int count) {
  PlayerUnit* player = playerObject.Get();
  ObjectPool* pool = ObjectPool::Instance;
  if (!player || !pool) return;
  std::vector<engine::Ref<PoliceObject>>& units = UnitsOf(type);
  for (int i = 0; i < count; ++i) {
    int index = static_cast<int>(units.size());
    PoliceObject* unit =
        type == PoliceType::HUMAN ? SpawnOfficer(*player, *pool) : SpawnVehicle(type, index, *player, *pool);
    if (unit) units.emplace_back(unit);
  }
}

PoliceObject* GameManager::SpawnOfficer(PlayerUnit& player, ObjectPool& pool) {
  engine::GameObject* copy = pool.GetPool(PolicePath(PoliceType::HUMAN), pool.GetPoolTempRoot());
  PoliceObject* unit = copy ? copy->GetComponent<PoliceObject>() : nullptr;
  if (!unit) return nullptr;
  engine::Quat heading = player.GetPathRoot() ? player.GetPathRoot()->GetRotation() : engine::Quat::Identity();
  engine::Vec3 start = player.transform().GetPosition() + heading * engine::Vec3::Back() * kHumanStartBehind;
  if (auto* officer = dynamic_cast<Police*>(unit)) {
    officer->Init(start);
  } else {
    unit->transform().SetPosition(start);
  }
  unit->transform().SetRotation(heading);
  unit->SetReady();
  return unit;
}

PoliceObject* GameManager::SpawnVehicle(PoliceType type, int index, PlayerUnit& player, ObjectPool& pool) {
  const StageSetting* setting = stageSetting.Get();
  engine::GameObject* copy = pool.GetPool(PolicePath(type), player.GetPoliceRoot());
  PoliceObject* unit = copy ? copy->GetComponent<PoliceObject>() : nullptr;
  if (!unit || !setting) return unit;
  engine::Vec3 runner = player.transform().GetLocalPosition();
  engine::Vec3 place =
      type == PoliceType::CAR ? setting->GetCarPos(index, runner) : setting->GetHelicopterPos(index, runner);
  engine::Vec3 entry = type == PoliceType::HELICOPTER ? engine::Vec3{0.0f, kHelicopterStartAbove, 0.0f}
                                                      : engine::Vec3{0.0f, 0.0f, -kVehicleStartBehind};
  unit->transform().SetLocalPosition(place + entry);
  unit->SetReadyAfter(kEntryTime);
  return unit;
}

engine::Vec3 GameManager::GetOfficerPlace(const PoliceObject& officer) const {
  return GetOfficerPlace(officer, PoliceSightLine::Now());
}

engine::Vec3 GameManager::GetOfficerPlace(const PoliceObject& officer, const PoliceSightLine& sight) const {
  const std::vector<engine::Ref<PoliceObject>>& officers = UnitsOf(PoliceType::HUMAN);
  size_t index = 0;
  // From the back: the last entry that is this officer. The officer lives, so an entry is
  // him exactly when it names his slot and generation, which needs no look-up.
  const engine::ObjectRef self(&officer);
  for (size_t i = officers.size(); i-- > 0;) {
    if (officers[i] == self) {
      index = i;
      break;
    }
  }
  return officerFormation.PlaceOf(index, sight, carLanes);
}

void GameManager::DismissPoliceVehicles() {
  DestroyPolice(PoliceType::CAR, static_cast<int>(PoliceCount(PoliceType::CAR)));
  DestroyPolice(PoliceType::HELICOPTER, static_cast<int>(PoliceCount(PoliceType::HELICOPTER)));
}

void GameManager::DestroyPolice(PoliceType type, int count) {
  std::vector<engine::Ref<PoliceObject>>& units = UnitsOf(type);
  for (int i = 0; i < count && !units.empty(); ++i) {
    PoliceObject* unit = units.back().Get();
    units.pop_back();
    if (unit) unit->AddTweenPool();
  }
}

size_t GameManager::PoliceCount(PoliceType type) const { return UnitsOf(type).size(); }

void GameManager::UpdatePoliceObject() {
  UpdateSellAreaOffset();
  PlaceVehicles(PoliceType::CAR);
  PlaceVehicles(PoliceType::HELICOPTER);
  KeepOfficersOffCars();
}

void GameManager::KeepOfficersOffCars() {
  const PlayerUnit* player = playerObject.Get();
  const engine::Transform* frame = player ? player->GetPoliceRoot() : nullptr;
  if (!frame || carLanes.Count() == 0) return;
  for (const engine::Ref<PoliceObject>& unit : UnitsOf(PoliceType::HUMAN)) {
    PoliceObject* found = unit.Get();
    // The engine's own type check: this runs for every officer every frame.
    if (!found || !found->GetType().IsA(Police::StaticType())) continue;
    auto* officer = static_cast<Police*>(found);
    engine::Vec3 local = frame->InverseTransformPoint(officer->transform().GetPosition());
    if (carLanes.Covers(local)) officer->Init(frame->TransformPoint(carLanes.KeepOff(local)));
  }
}

void GameManager::PlaceVehicles(PoliceType type) {
  float step = moveSpeed * engine::Time::DeltaTime() * kEntrySpeedFactor;
  const PoliceSightLine sight = PoliceSightLine::Now();
  const std::vector<engine::Ref<PoliceObject>>& units = UnitsOf(type);
  bool cars = type == PoliceType::CAR;
  std::array<engine::Vec3, kMaxPeopleNear> near{};
  size_t people = 0;
  const StageSetting* setting = stageSetting.Get();
  if (cars) {
    carLanes.Clear();
    if (setting) carLanes.SetCarHalfSize(setting->GetCarBound().Extents());
    if (!units.empty()) people = PeopleNearFormation(near);
  }
  // The same for every unit of the frame: looked up once.
  const PlayerUnit* player = playerObject.Get();
  engine::Vec3 runner = player ? player->transform().GetLocalPosition() : engine::Vec3{};
  engine::Vec3 size;
  if (setting) size = cars ? setting->GetCarBound().size : setting->GetHelicopterBound().size;
  for (size_t i = 0; i < units.size(); ++i) {
    PoliceObject* unit = units[i].Get();
    if (!unit) continue;
    int index = static_cast<int>(i);
    engine::Vec3 place = setting && player ? VehiclePlace(*setting, type, index, runner, size) : engine::Vec3{};
    engine::Vec3 target = sight.Clear(place + sellOffset);
    if (cars) target.x += SwerveCar(index, target, std::span(near.data(), people));
    engine::Transform& t = unit->transform();
    if (unit->IsReady()) {
      t.SetLocalPosition(target);
    } else {
      t.SetLocalPosition(sight.Clear(engine::MoveTowards(t.GetLocalPosition(), target, step)));
    }
    if (cars) carLanes.Add(t.GetLocalPosition());
  }
}

float GameManager::SwerveCar(int index, engine::Vec3 lane, std::span<const engine::Vec3> people) {
  if (static_cast<size_t>(index) >= carSwerve.size()) return 0.0f;
  float& swerve = carSwerve[static_cast<size_t>(index)];
  swerve = PoliceCarLanes::EaseSwerve(swerve, carLanes.SwerveFor(lane, people), engine::Time::DeltaTime());
  return swerve;
}

size_t GameManager::PeopleNearFormation(std::span<engine::Vec3> out) const {
  const PlayerUnit* player = playerObject.Get();
  const engine::Transform* frame = player ? player->GetPoliceRoot() : nullptr;
  if (!frame) return 0;
  float runnerZ = player->transform().GetLocalPosition().z;
  // Reading the pedestrians' places moves nothing, so the frame's matrix stays as worked out.
  const engine::Mat4& toFrame = frame->WorldToLocal();
  size_t count = 0;
  for (const StreetHuman* human : StreetHuman::Active()) {
    if (count == out.size()) break;
    engine::Vec3 local = toFrame.MultiplyPoint3x4(human->transform().GetPosition());
    if (std::abs(local.z - runnerZ) <= kPeopleNearRange) out[count++] = local;
  }
  return count;
}

engine::Vec3 GameManager::CalcPoliceCarPos(int index) const {
  const StageSetting* setting = stageSetting.Get();
  const PlayerUnit* player = playerObject.Get();
  if (!setting || !player) return {};
  return VehiclePlace(*setting, PoliceType::CAR, index, player->transform().GetLocalPosition(),
                      setting->GetCarBound().size);
}

engine::Vec3 GameManager::CalcPoliceHelicopterPos(int index) const {
  const StageSetting* setting = stageSetting.Get();
  const PlayerUnit* player = playerObject.Get();
  if (!setting || !player) return {};
  return VehiclePlace(*setting, PoliceType::HELICOPTER, index, player->transform().GetLocalPosition(),
                      setting->GetHelicopterBound().size);
}

}  // namespace game
