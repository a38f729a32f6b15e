// The base of every behaviour attached to a scene object.
//
// Lifecycle, each hook called exactly once per transition:
//   OnCreate   when the component is made (for a template copy: after every component of the
//              copy has been made and its fields loaded, before any of them is enabled);
//   OnEnable   when it becomes enabled while its object is active in the hierarchy;
//   OnStart    once, before its first frame update (at the start of the next update phase);
//   OnUpdate / OnLateUpdate   every frame while enabled, after it has started;
//   OnDisable  when it stops being enabled-and-active (also before destruction);
//   OnDestroy  when it is destroyed, after OnDisable.
// Trigger, focus and pause hooks are delivered only while enabled-and-active.
#pragma once

#include "platform/core/Object.h"

#include <cstdint>

namespace engine {

class Collider;
class GameObject;
class Transform;

class Component : public Object {
  SS_OBJECT(Component, Object)

 public:
  Component() = default;

  GameObject& gameObject() const { return *owner_; }
  // Kept beside the owner: asked all over the game every frame, and an object's transform never
  // changes.
  Transform& transform() const { return *transform_; }

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Components that never need frame updates (data holders) clear this in their constructor,
  // so the frame loop does not visit them.
  bool receivesFrameUpdates_ = true;

 private:
  friend class GameObject;
  friend class Lifecycle;
  friend class Scene;

  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool pendingDestroy_ = false;
  int32_t updateSlot_ = -1;
};

// The one place that calls the lifecycle hooks, so their order is kept in one file.
class Lifecycle {
 public:
  static void Create(Component& c);
  static void Enable(Component& c);
  static void Disable(Component& c);
  static void Destroy(Component& c);
  static void Start(Component& c);
  static void Update(Component& c) { c.OnUpdate(); }
  static void LateUpdate(Component& c) { c.OnLateUpdate(); }
  static void TriggerEnter(Component& c, Collider& other) {
    if (c.live_) c.OnTriggerEnter(other);
  }
  static void TriggerExit(Component& c, Collider& other) {
    if (c.live_) c.OnTriggerExit(other);
  }
  static void Focus(Component& c, bool focused) {
    if (c.live_) c.OnApplicationFocus(focused);
  }
  static void Pause(Component& c, bool paused) {
    if (c.live_) c.OnApplicationPause(paused);
  }
  static bool HasStarted(const Component& c) { return c.started_; }
  static bool ReceivesFrameUpdates(const Component& c) { return c.receivesFrameUpdates_; }
};

}  // namespace engine
