// Component state changes and the lifecycle order.
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

// Moves components through their lifecycle, setting each state flag before its hook runs, so a
// repeated or nested call finds the work done and returns.
SS_DEFINE_ABSTRACT_TYPE(Component);

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) {
    Lifecycle::Enable(*this);
  } else {
    Lifecycle::Disable(*this);
  }
}

void Lifecycle::Create(Component& c) {
  if (c.created_) return;
  c.created_ = true;
  c.OnCreate();
}

void Lifecycle::Enable(Component& c) {
  // Enabling early or twice is harmless: whichever condition becomes true last has to lead to
  // another call here.
  if (!c.created_ || c.live_ || !c.enabled_ || c.pendingDestroy_) return;
  GameObject& o = *c.owner_;
  if (!o.IsLive() || !o.GetActiveInHierarchy()) return;
  c.live_ = true;
  o.scene_->OnComponentLive(c);
  c.OnEnable();
}

void Lifecycle::Disable(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  c.owner_->scene_->OnComponentDead(c);
  c.OnDisable();
}

void Lifecycle::Destroy(Component& c) {
  Disable(c);
  c.pendingDestroy_ = true;
  ++c.owner_->componentsVersion_;
  // A component that was never created gets no OnDestroy.
  if (!c.created_) return;
  c.created_ = false;
  c.OnDestroy();
}

void Lifecycle::Start(Component& c) {
  // Cleared even when the start is skipped, so a component disabled meanwhile can be queued again.
  c.startQueued_ = false;
  if (c.started_ || !c.live_) return;
  c.started_ = true;
  c.OnStart();
}

}  // namespace engine
