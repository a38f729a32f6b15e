// A scene object: a name, an active flag, a layer, a transform, components and children.
// It owns its components and its children; the scene owns the roots.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

class GameObject : public Object {
  SS_OBJECT(GameObject, Object)

 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int GetLayer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& transform() const { return *transform_; }

  bool GetActiveSelf() const { return activeSelf_; }
  bool GetActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Changes whenever any object anywhere gets a new parent (or none), so caches of where
  // things sit in the hierarchy know when to look again.
  static uint32_t HierarchyVersion() { return hierarchyVersion_; }

  // True once Destroy was asked for, even before the end of the frame removes it.
  bool IsDestroyed() const { return pendingDestroy_; }
  // True while the object belongs to the running scene (its components have been created).
  bool IsLive() const { return live_; }

  // Adds a component; on a live object it is created (and enabled) at once.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
  }
  Component* AddComponent(const TypeInfo& type);
  Component* AddComponent(std::unique_ptr<Component> component);

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Changes whenever a component is added, removed or marked for destruction, so a component
  // that keeps what GetComponent found knows when to look again.
  uint32_t ComponentsVersion() const { return componentsVersion_; }
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  T* GetComponent() const {
    return static_cast<T*>(GetComponent(T::StaticType()));
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const;

  // This object, then its ancestors, nearest first.
  Component* GetComponentInParent(const TypeInfo& type, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    return static_cast<T*>(GetComponentInParent(T::StaticType(), includeInactive));
  }
  // This object, then its descendants depth-first in hierarchy order.
  Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
  }
  void GetComponentsInChildren(const TypeInfo& type, std::vector<Component*>& out, bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  GameObject* GetParent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
  // Room for `count` children, for a parent whose children come and go mid-run (a pool's
  // holders, the carried goods), so taking one in allocates nothing.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  // Room for `count` components in all (the Transform included), for a reader that knows them.
  void ReserveComponents(size_t count) { components_.reserve(count); }
  GameObject* FindChild(std::string_view path) const;
  // The slash path of names from `root` (excluded) down to this object; empty for root itself.
  std::string PathFrom(const GameObject* root) const;
  GameObject* Root();

  // Building trees off-scene (loaders, copies): adds a child at the end / takes one out.
  // Neither object may be live.
  void AppendChildOffScene(std::unique_ptr<GameObject> child);
  std::unique_ptr<GameObject> ReleaseChildOffScene(GameObject* child);

  // The resource path of the template this object was placed from as a linked copy, if any.
  const std::string& GetLinkPath() const { return linkPath_; }
  void SetLinkPath(std::string path) { linkPath_ = std::move(path); }
  // True for objects that came from the content of an enclosing linked copy's template.
  bool IsFromLink() const { return fromLink_; }
  // The live scene the object belongs to; none before it joins one.
  const Scene* GetScene() const { return scene_; }
  void SetFromLink(bool fromLink) { fromLink_ = fromLink; }

 private:
  friend class Lifecycle;
  friend class Scene;
  friend class Transform;

  void RefreshActiveInHierarchy(bool parentActive);
  void ResetActiveInHierarchy(bool parentActive);
  // The two passes of joining a live scene: every component is created, then the active
  // ones are enabled (which queues their start).
  void CreateAll(Scene& scene);
  void EnableAll();
  void MarkDestroyed();
  void TearDown();
  std::unique_ptr<GameObject> DetachChild(GameObject* child);
  void AttachChild(std::unique_ptr<GameObject> child, size_t index);
  void RemoveComponent(Component* component);

  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;
  static inline uint32_t hierarchyVersion_ = 0;
  bool pendingDestroy_ = false;
  bool survives_ = false;
  bool fromLink_ = false;
  std::string linkPath_;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t componentsVersion_ = 1;
  std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (c->GetType().IsA(T::StaticType()) && !c->pendingDestroy_) out.push_back(static_cast<T*>(c.get()));
  }
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents(out);
  for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
