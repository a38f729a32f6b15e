// The object pool: pre-created pools, handing out, returning now or later, and the sweep.
#include "game/services/ObjectPool.h"

#include "game/services/ObjectPoolTag.h"
#include "platform/core/Log.h"
#include "platform/data/FieldVisitor.h"
#include "platform/data/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/motion/RoutineWait.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ui/Button.h"

#include <algorithm>

namespace game {

SS_DEFINE_TYPE(ObjectPool);

ObjectPool* ObjectPool::Instance = nullptr;

namespace {
// A designer's count beyond this is a typo, not a plan: it would stall the start.
constexpr int kMostCopiesAtStart = 500;
}  // namespace

void ObjectPool::PoolData::Fields(engine::FieldVisitor& v) {
  v("Ignore", Ignore);
  v("Path", Path);
  v("Count", Count);
}

ObjectPool::ObjectPool() { receivesFrameUpdates_ = false; }

void ObjectPool::Fields(engine::FieldVisitor& v) { v("createPools", createPools); }

void ObjectPool::OnCreate() {
  Instance = this;
  poolRoot.clear();
  poolQueue.clear();
  resources.clear();
  engine::Engine::Current().GetScene().MarkSurvive(&gameObject());
}

void ObjectPool::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ObjectPool::OnStart() {
  poolTempRoot = engine::Engine::Current().GetScene().CreateObject("Temp", &transform());
  size_t copies = 0;
  for (const PoolData& data : createPools) {
    if (data.Ignore) continue;
    const int count = std::clamp(data.Count, 0, kMostCopiesAtStart);
    CreatePool(data.Path, count);
    copies += static_cast<size_t>(count);
  }
  // Copies in use wait under the temporary root: room for every pooled copy.
  poolTempRoot->ReserveChildren(copies);
}

const ObjectPool::Template& ObjectPool::Load(std::string_view path) {
  auto it = resources.find(path);
  if (it != resources.end()) return it->second;
  Template t;
  // A template that cannot be loaded is kept as missing, so it is reported only once.
  const engine::Prefab* prefab = engine::Resources::Get<engine::Prefab>(path);
  t.prefab = prefab;
  if (prefab) {
    if (std::unique_ptr<engine::GameObject> probe = prefab->Build()) {
      const engine::Transform& root = probe->transform();
      t.position = root.GetLocalPosition();
      t.rotation = root.GetLocalRotation();
      t.scale = root.GetLocalScale();
    }
  }
  return resources.emplace(std::string(path), t).first->second;
}

engine::GameObject* ObjectPool::MakeCopy(std::string_view path, const Template& source, engine::Transform* parent) {
  const engine::Prefab* prefab = source.prefab.Get();
  engine::GameObject* copy = prefab ? prefab->Instantiate(parent) : nullptr;
  if (!copy) {
    engine::Log::Error("[Pool] Cannot make a copy of '" + std::string(path) + "'");
    return nullptr;
  }
  copy->AddComponent<ObjectPoolTag>()->ResourcePath = std::string(path);
  return copy;
}

void ObjectPool::CreatePool(const std::string& path, int count) {
  const Template& source = Load(path);
  for (int i = 0; i < count; ++i) {
    engine::GameObject* copy = MakeCopy(path, source, nullptr);
    if (!copy) return;
    if (i == 0) {
      ReadMeshes(*copy);
      ReserveSweeps(*copy);
    }
    Return(copy);
    // The holder takes all of the pool's idle copies again later: room for them now.
    if (i == 0) ReserveHolder(path, static_cast<size_t>(count));
  }
}

// The sweeps of a reused copy find its particle systems and cleaners: room for a copy's worth.
void ObjectPool::ReserveSweeps(const engine::GameObject& copy) {
  particles_.clear();
  copy.GetComponentsInChildren(particles_, true);
  cleaners_.clear();
  copy.GetComponentsInChildren(engine::Component::StaticType(), cleaners_, true);
}

void ObjectPool::ReserveHolder(std::string_view path, size_t count) {
  auto holder = poolRoot.find(path);
  if (holder != poolRoot.end() && holder->second) holder->second->ReserveChildren(count);
}

// The copies share their meshes: read them with the pool, so a copy's first use (a bounds
// check, say) reads no file mid-run.
void ObjectPool::ReadMeshes(engine::GameObject& copy) {
  std::vector<engine::MeshRenderer*> renders;
  copy.GetComponentsInChildren(renders, true);
  for (const engine::MeshRenderer* render : renders) render->GetMesh();
}

engine::GameObject* ObjectPool::GetPool(std::string_view path, engine::Transform* parent) {
  const Template& source = Load(path);
  auto queue = poolQueue.find(path);
  while (queue != poolQueue.end() && !queue->second.empty()) {
    engine::GameObject* idle = queue->second.front().Get();
    queue->second.pop_front();
    // A copy destroyed by someone else while idle is skipped.
    if (!idle || idle->IsDestroyed()) continue;
    Reuse(*idle, source, parent);
    return idle;
  }
  return MakeCopy(path, source, parent);
}

void ObjectPool::Reuse(engine::GameObject& obj, const Template& source, engine::Transform* parent) {
  engine::Transform& t = obj.transform();
  t.SetParent(parent, false);
  t.SetLocalScale(source.scale);
  t.SetLocalPositionAndRotation(source.position, source.rotation);
  if (engine::Button* button = obj.GetComponent<engine::Button>()) button->onClick.RemoveAllListeners();
  if (ObjectPoolTag* tag = obj.GetComponent<ObjectPoolTag>()) {
    tag->idle = false;
    ++tag->uses;
  }
  obj.SetActive(true);
  // Effects that switched themselves off when they ended play again.
  particles_.clear();
  obj.GetComponentsInChildren(particles_, true);
  for (engine::ParticleSystem* p : particles_) p->gameObject().SetActive(true);
}

engine::Routine ObjectPool::AddPool(engine::GameObject* obj, float time) {
  if (time > 0.0f) return DelayedReturn(engine::Ref<engine::GameObject>(obj), time);
  Return(obj);
  return {};
}

// A copy swept back and handed out to someone else during the wait stays with its new user.
engine::Routine ObjectPool::DelayedReturn(engine::Ref<engine::GameObject> obj, float time) {
  const ObjectPoolTag* tag = obj ? obj->GetComponent<ObjectPoolTag>() : nullptr;
  const unsigned use = tag ? tag->uses : 0;
  co_await engine::Delay(time);
  tag = obj ? obj->GetComponent<ObjectPoolTag>() : nullptr;
  if (!tag || tag->uses == use) Return(obj.Get());
}

void ObjectPool::Return(engine::GameObject* obj) {
  if (!obj || obj->IsDestroyed()) return;
  ObjectPoolTag* tag = obj->GetComponent<ObjectPoolTag>();
  if (!tag) {
    engine::DestroyImmediate(obj);
    return;
  }
  // Already waiting in its queue: a second entry would hand one copy to two users.
  if (tag->idle) return;
  tag->idle = true;
  obj->SetActive(false);
  auto holder = poolRoot.find(tag->ResourcePath);
  if (holder == poolRoot.end() || !holder->second) {
    engine::GameObject* made = engine::Engine::Current().GetScene().CreateObject(tag->ResourcePath, &transform());
    holder = poolRoot.insert_or_assign(tag->ResourcePath, engine::Ref<engine::GameObject>(made)).first;
    poolQueue.try_emplace(tag->ResourcePath);
  }
  obj->transform().SetParent(&holder->second->transform(), false);
  poolQueue[tag->ResourcePath].emplace_back(obj);
}

engine::Transform* ObjectPool::GetPoolTempRoot() const {
  engine::GameObject* root = poolTempRoot.Get();
  return root ? &root->transform() : nullptr;
}

// Each pass takes the first child not yet dealt with. One that stays under the root (a cleaner
// that did not take its object out, or an object already destroyed and waiting for the end of
// the frame) is stepped over, so it cannot keep the others from being swept.
void ObjectPool::CleanTempRoot() {
  engine::Transform* root = GetPoolTempRoot();
  if (!root) return;
  const int count = root->GetChildCount();
  int stayed = 0;
  for (int i = 0; i < count && stayed < root->GetChildCount(); ++i) {
    engine::Transform* child = root->GetChild(stayed);
    engine::GameObject& first = child->gameObject();
    if (IObjectPoolClean* cleaner = FindCleaner(first)) {
      cleaner->Clean();
    } else {
      Return(&first);
    }
    if (stayed < root->GetChildCount() && root->GetChild(stayed) == child) ++stayed;
  }
}

IObjectPoolClean* ObjectPool::FindCleaner(engine::GameObject& obj) {
  cleaners_.clear();
  obj.GetComponentsInChildren(engine::Component::StaticType(), cleaners_, true);
  for (engine::Component* c : cleaners_) {
    if (auto* cleaner = dynamic_cast<IObjectPoolClean*>(c)) return cleaner;
  }
  return nullptr;
}

size_t ObjectPool::IdleCount(std::string_view path) const {
  auto it = poolQueue.find(path);
  return it == poolQueue.end() ? 0 : it->second.size();
}

}  // namespace game
