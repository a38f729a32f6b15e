// The event bus: registration with owner purging, and raising without copies.
#include "game/flow/Callback.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace game {

// Keeps one list of owner-and-action pairs per event kind and runs a list when its kind is raised.
// Registration, removal and raising share Find, which turns a kind into its list or null. The
// field raising_ ties them together: Call sets it for the length of its walk, and the two methods
// that change a list assert against it, because a push or an erase would invalidate the walk's
// iterators.
SS_DEFINE_TYPE(Callback);

Callback* Callback::Instance = nullptr;

namespace {

bool OwnerGone(const engine::Ref<engine::GameObject>& owner) {
  const engine::GameObject* o = owner.Get();
  return o == nullptr || o->IsDestroyed();
}

}  // namespace

Callback::Callback() { receivesFrameUpdates_ = false; }

void Callback::OnCreate() { Instance = this; }

void Callback::OnDestroy() {
  // A newer bus may already have taken Instance, so the old one clears it only if it is still its
  // own.
  if (Instance == this) Instance = nullptr;
}

Callback::Listeners* Callback::Find(CallbackType type) {
  int i = static_cast<int>(type);
  if (i < 0 || i >= kCallbackTypeCount) return nullptr;
  return &callback_[static_cast<size_t>(i)];
}

const Callback::Listeners* Callback::Find(CallbackType type) const { return const_cast<Callback*>(this)->Find(type); }

void Callback::SetListener(CallbackType type, Action action, engine::GameObject* self) {
  Listeners* list = Find(type);
  if (!list || !self) {
    engine::Log::Error("[Callback] A listener needs a known event kind and an owner");
    return;
  }
  SS_ASSERT(raising_ != static_cast<int>(type), "a listener registered for the kind being raised");
  engine::Ref<engine::GameObject> owner(self);
  auto same = std::find_if(list->begin(), list->end(), [&](const Listener& l) { return l.owner == owner; });
  if (same != list->end()) {
    same->action = std::move(action);
  } else {
    list->push_back({owner, std::move(action)});
  }
  // The purge waits for a registration because Call may not erase during its walk; there, dead
  // owners are only skipped.
  std::erase_if(*list, [](const Listener& l) { return OwnerGone(l.owner); });
}

void Callback::RemoveListener(CallbackType type, engine::GameObject* self) {
  Listeners* list = Find(type);
  if (!list || !self) return;
  SS_ASSERT(raising_ != static_cast<int>(type), "a listener removed from the kind being raised");
  engine::Ref<engine::GameObject> owner(self);
  std::erase_if(*list, [&](const Listener& l) { return l.owner == owner; });
}

void Callback::Call(CallbackType type) {
  Listeners* list = Find(type);
  if (!list || list->empty()) return;
  // Kept so that an action may raise another kind: ON_CHANGE_INCOME (2) raised inside
  // ON_CHANGE_GAMESTATE (3) puts back 3, not -1, and the outer walk stays guarded.
  int previous = raising_;
  raising_ = static_cast<int>(type);
  for (const Listener& l : *list) {
    const engine::GameObject* o = l.owner.Get();
    // Only the owner's own flag counts, not its parents'.
    if (o && !o->IsDestroyed() && o->GetActiveSelf() && l.action) l.action();
  }
  raising_ = previous;
}

size_t Callback::ListenerCount(CallbackType type) const {
  const Listeners* list = Find(type);
  return list ? list->size() : 0;
}

}  // namespace game
