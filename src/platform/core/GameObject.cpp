// Scene objects: components, activation, the hierarchy and the searches over it.
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

namespace engine {

// Builds and runs the tree of scene objects, where each object owns its components and children. A
// subtree comes alive in two passes, CreateAll and then EnableAll, so every creation hook has run
// before the first enabling one. From then on SetActive passes changes down the tree, and TearDown
// ends it. The hooks themselves go through Lifecycle, which ignores calls that no longer apply, so
// these walks may meet a component twice.
SS_DEFINE_TYPE(GameObject);

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->owner_ = this;
  transform_ = t.get();
  // The transform is a component too, so its own transform_ points at itself.
  t->transform_ = transform_;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components, so no component outlives the objects below it.
  children_.clear();
  components_.clear();
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  SS_ASSERT(type.IsA(Component::StaticType()) && !type.IsAbstract(), "not a concrete component type");
  // Each object has exactly one transform, made in the constructor, so asking for another returns
  // that one.
  if (&type == &Transform::StaticType()) return transform_;
  std::unique_ptr<Component> c(static_cast<Component*>(type.Create()));
  return AddComponent(std::move(c));
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  c->transform_ = transform_;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  // On a live object the component catches up at once; otherwise CreateAll and EnableAll do this
  // later for the whole subtree.
  if (live_) {
    Lifecycle::Create(*c);
    Lifecycle::Enable(*c);
  }
  return c;
}

// Only frees the component and runs no lifecycle hook; an unknown pointer is ignored.
void GameObject::RemoveComponent(Component* component) {
  for (auto it = components_.begin(); it != components_.end(); ++it) {
    if (it->get() == component) {
      components_.erase(it);
      ++componentsVersion_;
      return;
    }
  }
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_) {
    // Components waiting for removal are still in the list but no longer found.
    if (c->GetType().IsA(type) && !c->pendingDestroy_) return c.get();
  }
  return nullptr;
}

Component* GameObject::GetComponentInParent(const TypeInfo& type, bool includeInactive) const {
  for (const GameObject* o = this; o; o = o->parent_) {
    // Skips this object but keeps climbing, since an inactive object can have active ancestors.
    if (!includeInactive && !o->activeInHierarchy_) continue;
    if (Component* c = o->GetComponent(type)) return c;
  }
  return nullptr;
}

// Searches depth first, the object itself before its children, and an inactive object hides its
// whole subtree unless includeInactive is set.
Component* GameObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (Component* c = GetComponent(type)) return c;
  for (const auto& child : children_) {
    if (Component* c = child->GetComponentInChildren(type, includeInactive)) return c;
  }
  return nullptr;
}

void GameObject::GetComponentsInChildren(const TypeInfo& type, std::vector<Component*>& out,
                                         bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (c->GetType().IsA(type) && !c->pendingDestroy_) out.push_back(c.get());
  }
  for (const auto& child : children_) child->GetComponentsInChildren(type, out, includeInactive);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // If this object's state stays the same, nothing below it can change either. Activating a parent
  // leaves a child with activeSelf_ false, and all under it, untouched.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (live_) {
    // Index walks: a hook may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (now) {
        Lifecycle::Enable(c);
      } else {
        Lifecycle::Disable(c);
      }
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(now);
}

// Recomputes the flags of the whole subtree without calling hooks, unlike
// RefreshActiveInHierarchy.
void GameObject::ResetActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (const auto& child : children_) child->ResetActiveInHierarchy(activeInHierarchy_);
}

void GameObject::CreateAll(Scene& scene) {
  scene_ = &scene;
  // Set before the hooks, so a component added by one of them is created right away in
  // AddComponent; when the loop reaches it, Lifecycle::Create returns at once.
  live_ = true;
  // Index walks: a creation hook may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) Lifecycle::Create(*components_[i]);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->CreateAll(scene);
}

void GameObject::EnableAll() {
  if (!activeInHierarchy_) return;
  for (size_t i = 0; i < components_.size(); ++i) Lifecycle::Enable(*components_[i]);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->EnableAll();
}

void GameObject::MarkDestroyed() {
  pendingDestroy_ = true;
  for (const auto& child : children_) child->MarkDestroyed();
}

void GameObject::TearDown() {
  pendingDestroy_ = true;
  // The object's own components are disabled first, then the children are torn down completely,
  // then its own are destroyed. OnDestroy therefore reaches children before their parent, while
  // the parent's components still exist.
  for (size_t i = 0; i < components_.size(); ++i) Lifecycle::Disable(*components_[i]);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->TearDown();
  for (size_t i = 0; i < components_.size(); ++i) Lifecycle::Destroy(*components_[i]);
  live_ = false;
}

// Hands ownership to the caller, and dropping the result deletes the subtree. Active flags are
// left as they were, here and in AttachChild, so the caller has to update them.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == child) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      children_.erase(it);
      owned->parent_ = nullptr;
      ++hierarchyVersion_;
      return owned;
    }
  }
  SS_ASSERT(false, "not a child of this object");
  return nullptr;
}

void GameObject::AttachChild(std::unique_ptr<GameObject> child, size_t index) {
  child->parent_ = this;
  ++hierarchyVersion_;
  child->survives_ = false;
  if (!child->scene_) child->scene_ = scene_;
  // An index past the end appends.
  index = index > children_.size() ? children_.size() : index;
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void GameObject::AppendChildOffScene(std::unique_ptr<GameObject> child) {
  SS_ASSERT(!live_ && !child->live_, "off-scene building on a live object");
  AttachChild(std::move(child), children_.size());
}

std::unique_ptr<GameObject> GameObject::ReleaseChildOffScene(GameObject* child) {
  SS_ASSERT(!live_, "off-scene building on a live object");
  return DetachChild(child);
}

// Follows the names one level at a time; an empty path gives this object. The first child with a
// matching name is taken without going back, so with two children "a", "a/b" looks only in the
// first.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name_ == name) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::PathFrom(const GameObject* root) const {
  if (this == root || !parent_) return {};
  std::string parentPath = parent_->PathFrom(root);
  // The root's own name is left out: for c under b under root, b gives "b" and c gives "b/c". If
  // root is not an ancestor, the path starts below the topmost object.
  return parentPath.empty() || parent_ == root ? name_ : parentPath + "/" + name_;
}

GameObject* GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

}  // namespace engine
