// The running scene: owns the root objects, runs the lifecycle queues and the frame phases,
// and removes destroyed objects at the end of the frame. Objects marked to survive are kept
// when a new scene is loaded.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene {
 public:
  Scene() = default;
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The running engine's scene; asserts that an engine is running.
  static Scene& Current();

  // A new, empty, live object under `parent` (none: a root).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Puts a tree that was built off-scene under `parent` and runs its lifecycle: every
  // component is created first, then each active one is enabled, and each will start before
  // its first frame update.
  GameObject* Adopt(std::unique_ptr<GameObject> root, Transform* parent);
  // The same for the roots of a loaded scene file: all are created before any is enabled.
  void AdoptRoots(std::vector<std::unique_ptr<GameObject>> roots);

  // Removal at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Removal now (tools, the pool). Safe during the frame walks: dead components are skipped.
  void DestroyImmediate(GameObject* object);
  // The object (moved to the root if needed) is kept across scene loads.
  void MarkSurvive(GameObject* object);
  // Destroys every root that is not marked to survive (a scene load).
  void UnloadNonSurviving();

  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  // The first root with this name, or none.
  GameObject* FindRoot(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

  // Frame phases, in the order the engine runs them.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();

  void BroadcastFocus(bool focused);
  void BroadcastPause(bool paused);

  size_t UpdateListSize() const { return updateList_.size() - holes_; }

 private:
  friend class GameObject;
  friend class Lifecycle;
  friend class Transform;

  void OnComponentLive(Component& c);
  void OnComponentDead(Component& c);
  void QueueStart(Component& c);
  std::unique_ptr<GameObject> DetachRoot(GameObject* root);
  void AttachRoot(std::unique_ptr<GameObject> root);
  void CompactUpdateList();
  std::vector<Ref<Component>> LiveComponents() const;

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> updateList_;
  size_t holes_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
};

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (const auto& root : roots_) {
    if (!root->IsDestroyed()) root->GetComponentsInChildren(out, includeInactive);
  }
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (const auto& root : roots_) {
    if (root->IsDestroyed()) continue;
    if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

// Removal at the end of the frame (or now), in the running scene, as game code says it.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);

}  // namespace engine
