// The scene's lifecycle queues, frame walks and deferred destruction.
#include "platform/core/Scene.h"

#include "platform/core/Log.h"
#include "platform/core/Running.h"

#include <algorithm>

namespace engine {

// Owns the root objects and takes components through creation, start, updates and removal. Adopt
// and AdoptRoots attach trees before creating and enabling them; a component that goes live takes
// a slot in the update list and, until it has started, a place in the start queue. A dead one
// leaves a null hole in the list, so index walks stay valid while it changes. Destroy marks and
// queues its target, and FlushDestroyed later removes it and closes the holes. The queues hold
// weak references, so a target freed early is skipped.
Scene& Scene::Current() { return Running<Scene>::Get(); }

void Destroy(GameObject* object) { Scene::Current().Destroy(object); }
void Destroy(Component* component) { Scene::Current().Destroy(component); }
void DestroyImmediate(GameObject* object) { Scene::Current().DestroyImmediate(object); }

Scene::~Scene() {
  // Each root is torn down before the first one is freed, so teardown code that reaches into
  // another root still finds it allocated.
  for (auto& root : roots_) root->TearDown();
  roots_.clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  return Adopt(std::make_unique<GameObject>(std::move(name)), parent);
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> root, Transform* parent) {
  GameObject* obj = root.get();
  obj->scene_ = this;
  if (parent) {
    GameObject& p = parent->gameObject();
    p.AttachChild(std::move(root), p.children_.size());
    // World values cached while the tree was loose were computed without this parent.
    obj->transform_->MarkDirty();
  } else {
    AttachRoot(std::move(root));
  }
  GameObject* p = obj->parent_;
  // The tree was built off-scene; its hierarchy flags follow its new place.
  obj->ResetActiveInHierarchy(p ? p->activeInHierarchy_ : true);
  // Under a parent that is not live the tree is just attached; its components are neither created
  // nor enabled here.
  if (!p || p->live_) {
    obj->CreateAll(*this);
    obj->EnableAll();
  }
  return obj;
}

void Scene::AdoptRoots(std::vector<std::unique_ptr<GameObject>> roots) {
  std::vector<GameObject*> adopted;
  for (auto& root : roots) {
    adopted.push_back(root.get());
    root->ResetActiveInHierarchy(true);
    AttachRoot(std::move(root));
  }
  for (GameObject* root : adopted) root->CreateAll(*this);
  for (GameObject* root : adopted) root->EnableAll();
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->pendingDestroy_) return;
  object->MarkDestroyed();
  destroyQueue_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->pendingDestroy_) return;
  // Other code follows transform_ without a null check, so an object must keep its transform for
  // as long as it exists.
  if (component == &component->transform()) {
    Log::Error("A transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  component->pendingDestroy_ = true;
  ++component->owner_->componentsVersion_;
  destroyComponentQueue_.emplace_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object) return;
  object->TearDown();
  std::unique_ptr<GameObject> owned;
  if (object->parent_) {
    owned = object->parent_->DetachChild(object);
  } else {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == object; });
    if (it == roots_.end()) return;  // a loose tree is destroyed by whoever holds it
    owned = DetachRoot(object);
  }
  owned.reset();
}

void Scene::MarkSurvive(GameObject* object) {
  if (!object) return;
  // UnloadNonSurviving looks at the flag on roots alone, so a mark on a child would have no
  // effect. DetachRoot clears the mark again when a root is moved.
  if (object->parent_) {
    Log::Warning(Format("'{0}' is not a root object; it is moved to the root to survive scene loads", object->name_));
    object->transform().SetParent(nullptr, true);
  }
  object->survives_ = true;
}

void Scene::UnloadNonSurviving() {
  for (size_t i = 0; i < roots_.size();) {
    GameObject* root = roots_[i].get();
    if (root->survives_) {
      ++i;
      continue;
    }
    // The index stays put because DestroyImmediate erases this root and the next one slides into
    // its place.
    DestroyImmediate(root);
  }
}

GameObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& root : roots_) {
    if (root->name_ == name && !root->pendingDestroy_) return root.get();
  }
  return nullptr;
}

void Scene::OnComponentLive(Component& c) {
  if (c.receivesFrameUpdates_) {
    c.updateSlot_ = static_cast<int32_t>(updateList_.size());
    updateList_.push_back(&c);
  }
  if (!c.started_) QueueStart(c);
}

// The slot is emptied rather than erased, which keeps the slots of the other components right. A
// slot of -1 means not listed, so a second call does nothing.
void Scene::OnComponentDead(Component& c) {
  if (c.updateSlot_ < 0) return;
  updateList_[static_cast<size_t>(c.updateSlot_)] = nullptr;
  c.updateSlot_ = -1;
  ++holes_;
}

void Scene::QueueStart(Component& c) {
  if (c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.emplace_back(&c);
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == root) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      roots_.erase(it);
      owned->survives_ = false;
      return owned;
    }
  }
  SS_ASSERT(false, "not a root of this scene");
  return nullptr;
}

void Scene::AttachRoot(std::unique_ptr<GameObject> root) {
  root->parent_ = nullptr;
  ++GameObject::hierarchyVersion_;
  root->scene_ = this;
  roots_.push_back(std::move(root));
}

void Scene::RunStarts() {
  // A start may create objects whose components start in this same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].Get();
    if (c) Lifecycle::Start(*c);
  }
  startQueue_.clear();
}

void Scene::RunUpdates() {
  // The size is taken once, so a component that goes live during the walk is not updated in it.
  size_t n = updateList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (c && c->started_) Lifecycle::Update(*c);
  }
}

void Scene::RunLateUpdates() {
  size_t n = updateList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (c && c->started_) Lifecycle::LateUpdate(*c);
  }
}

// Sizes are read again each round, so an object queued by a teardown callback goes in the same
// flush. A component queued during the object loop waits for the next one.
void Scene::FlushDestroyed() {
  for (size_t i = 0; i < destroyComponentQueue_.size(); ++i) {
    Component* c = destroyComponentQueue_[i].Get();
    if (!c) continue;
    Lifecycle::Destroy(*c);
    c->owner_->RemoveComponent(c);
  }
  destroyComponentQueue_.clear();
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    if (GameObject* o = destroyQueue_[i].Get()) DestroyImmediate(o);
  }
  destroyQueue_.clear();
  if (holes_ > 0) CompactUpdateList();
}

// Packs in place and keeps the order: [A, null, B, null, C] becomes [A, B, C] with slots 0, 1, 2.
// It moves entries, so it must not run inside an update walk.
void Scene::CompactUpdateList() {
  size_t out = 0;
  for (Component* c : updateList_) {
    if (!c) continue;
    c->updateSlot_ = static_cast<int32_t>(out);
    updateList_[out++] = c;
  }
  updateList_.resize(out);
  holes_ = 0;
}

// A snapshot of weak references, since a focus or pause callback may destroy components that are
// still to be visited.
std::vector<Ref<Component>> Scene::LiveComponents() const {
  std::vector<Component*> found;
  for (const auto& root : roots_) root->GetComponentsInChildren(Component::StaticType(), found, false);
  return {found.begin(), found.end()};
}

void Scene::BroadcastFocus(bool focused) {
  for (const Ref<Component>& c : LiveComponents()) {
    if (Component* target = c.Get()) Lifecycle::Focus(*target, focused);
  }
}

void Scene::BroadcastPause(bool paused) {
  for (const Ref<Component>& c : LiveComponents()) {
    if (Component* target = c.Get()) Lifecycle::Pause(*target, paused);
  }
}

}  // namespace engine
