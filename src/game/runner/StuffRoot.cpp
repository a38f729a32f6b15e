// The carried tower: adding, removing and the per-frame placement.
#include "game/runner/StuffRoot.h"

#include "game/flow/GameManager.h"
#include "game/services/Util.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/motion/Tweens.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

SS_DEFINE_TYPE(StuffRoot);

namespace {

const engine::Transform* RunnerTransform() {
  const GameManager* game = GameManager::Instance;
  const PlayerUnit* player = game ? game->GetPlayerUnit() : nullptr;
  return player ? &player->transform() : nullptr;
}

}  // namespace

engine::Vec3 StuffRoot::GetStackBase() const {
  const engine::Transform* runner = RunnerTransform();
  if (!runner) return offset;
  return runner->GetPosition() + runner->GetRotation() * offset;
}

engine::Vec3 StuffRoot::GetStackTop() const {
  const GameManager* game = GameManager::Instance;
  if (!game || game->GetStuffList().empty()) return GetStackBase();
  const Stuff* top = game->GetStuffList().back().Get();
  if (!top) return GetStackBase();
  return RestingPlace(*top) + engine::Vec3{0.0f, 0.5f * top->GetSize().y, 0.0f};
}

engine::Vec3 StuffRoot::RestingPlace(const Stuff& stuff) const {
  if (stuff.GetBottomStuff()) return stuff.GetStraitPos();
  return GetStackBase() + engine::Vec3{0.0f, 0.5f * stuff.GetSize().y, 0.0f};
}

void StuffRoot::OnCreate() { gameObject().ReserveChildren(GameManager::GOODS_ROOM); }

void StuffRoot::AddStuff(Stuff& stuff) {
  stuff.transform().SetParent(&transform(), true);
  MeasureStuff(stuff);
  const auto& carried = GameManager::Instance->GetStuffList();
  if (!carried.empty()) stuff.SetBottomStuff(carried.back().Get());
  stuff.SetAnimate(true);
  StartFlight(stuff);
}

// The size the good takes on the tower: its renderer's world box in its stacking orientation.
void StuffRoot::MeasureStuff(Stuff& stuff) const {
  engine::Transform& t = stuff.transform();
  engine::Quat kept = t.GetLocalRotation();
  t.SetLocalRotation(stuff.GetStackRotation());
  const engine::MeshRenderer* renderer = stuff.GetMeshRenderer();
  engine::Vec3 size = renderer ? renderer->GetBounds().size : engine::Vec3::Zero();
  t.SetLocalRotation(kept);
  const Stuff::StuffData* row = stuff.Data();
  if (row && row->Type == StuffType::BAG) size = size * BAG_HEIGHT_FACTOR;
  stuff.SetSize(size);
}

// The turn and the arc. The arc is a hand-driven 0-to-1 count (what Util::ManualTo gives, made
// here on the tween pool directly so that a theft allocates nothing); its end is taken anew at
// every step, so a good aims at the good below wherever that one is now.
void StuffRoot::StartFlight(Stuff& stuff) {
  engine::Transform& t = stuff.transform();
  engine::Vec3 target = stuff.GetStackRotation().EulerAngles();
  engine::Tweens::LocalEulerAngles(t, target, TURN_TIME);
  engine::Vec3 start = t.GetLocalPosition();
  engine::Ref<Stuff> good(&stuff);
  engine::Tweens::Count<float>(0.0f, 1.0f, FLIGHT_TIME,
                               [this, good, start](float step) {
                                 if (Stuff* s = good.Get()) PlaceFlying(*s, start, step);
                               })
      .SetEase(engine::Ease::LINEAR)
      .SetLink(&stuff)
      .OnComplete([good] {
        if (Stuff* s = good.Get()) s->SetAnimate(false);
      });
}

void StuffRoot::PlaceFlying(Stuff& stuff, engine::Vec3 start, float t) const {
  engine::Transform& st = stuff.transform();
  // Taken off the tower while still in the air: the caller moves it now.
  if (st.GetParent() != &transform()) return;
  st.SetLocalPosition(Util::CalcJumpPos(t, start, RestingPlace(stuff), FLIGHT_HEIGHT));
}

void StuffRoot::RemoveStuff(const std::vector<engine::Ref<Stuff>>& removeList) {
  auto removed = [&removeList](const Stuff* s) {
    return std::any_of(removeList.begin(), removeList.end(), [s](const engine::Ref<Stuff>& r) { return r.Get() == s; });
  };
  Stuff* previous = nullptr;
  for (const engine::Ref<Stuff>& ref : GameManager::Instance->GetStuffList()) {
    Stuff* s = ref.Get();
    if (!s || removed(s)) continue;
    s->SetBottomStuff(previous);
    previous = s;
  }
  engine::GameObject* stage = GameManager::Instance->GetStageObject();
  for (const engine::Ref<Stuff>& ref : removeList) {
    if (Stuff* s = ref.Get()) s->transform().SetParent(stage ? &stage->transform() : nullptr, true);
  }
}

void StuffRoot::OnLateUpdate() {
  const GameManager* game = GameManager::Instance;
  const engine::Transform* runner = RunnerTransform();
  if (!game || !runner) return;
  const auto& carried = game->GetStuffList();
  if (carried.empty()) return;
  engine::Quat runnerRotation = runner->GetRotation();
  engine::Vec3 base = runner->GetPosition() + runnerRotation * offset;
  engine::Vec3 forward = runnerRotation * engine::Vec3::Forward();
  float fx = std::fabs(forward.x);
  float fz = std::fabs(forward.z);
  // Each kind's stack rotation turned with the runner, once per frame rather than per good.
  std::array<engine::Quat, Stuff::KINDS> turned;
  for (size_t kind = 0; kind < turned.size(); ++kind) {
    turned[kind] = runnerRotation * Stuff::StackRotationOf(static_cast<StuffType>(kind));
  }
  auto turnedOf = [&](const Stuff& s) {
    auto kind = static_cast<size_t>(s.stuffType);
    return kind < turned.size() ? turned[kind] : runnerRotation * s.GetStackRotation();
  };
  // The good placed just before and where it now stands: the next good usually rests on it.
  const Stuff* previous = nullptr;
  engine::Vec3 previousPosition;
  bool first = true;
  for (const engine::Ref<Stuff>& ref : carried) {
    Stuff* found = ref.Get();
    if (!found) continue;
    Stuff& s = *found;
    bool bottom = first;
    first = false;
    if (s.IsAnimate()) {
      previous = nullptr;
      continue;
    }
    engine::Transform& t = s.transform();
    engine::Vec3 straight =
        previous && s.RestsOn(*previous) ? s.StraitPosOn(*previous, previousPosition) : s.GetStraitPos();
    if (bottom) {
      previousPosition = base + engine::Vec3{0.0f, straight.y, 0.0f};
      t.SetLocalPositionAndRotation(previousPosition, turnedOf(s));
      previous = &s;
      continue;
    }
    engine::Vec3 p = t.GetLocalPosition();
    engine::Vec3 p1{straight.x * fx + (1.0f - fx) * p.x, p.y, straight.z * fz + (1.0f - fz) * p.z};
    engine::Vec3 p2 = p1 + (straight - p1) * 0.5f;
    t.SetLocalPositionAndRotation(p2, turnedOf(s));
    s.SetDeltaPos(straight - p2);
    previous = &s;
    previousPosition = p2;
  }
}

}  // namespace game
