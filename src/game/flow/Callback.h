// The event bus: state changes of the game reach the screens through it. Listeners are keyed
// by an owner scene object and are called only while that owner exists and is itself active,
// so a destroyed or hidden owner silently stops hearing events.
#pragma once

#include "game/flow/CallbackType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <array>
#include <functional>
#include <vector>

namespace game {

class Callback : public engine::Component {
  SS_OBJECT(Callback, engine::Component)

 public:
  using Action = std::function<void()>;

  // The one bus of the game scene, set when it is created.
  static Callback* Instance;

  Callback();

  // Registers `action` for `type` under `self`, replacing what `self` had for that kind.
  // Owners of that kind that have been destroyed are dropped here (and only here).
  void SetListener(CallbackType type, Action action, engine::GameObject* self);
  // `self` no longer hears `type`; its other kinds stay.
  void RemoveListener(CallbackType type, engine::GameObject* self);
  // Runs the actions of the owners of `type` that exist and are active, in registration order.
  // An action must not register or remove a listener of the kind being raised.
  void Call(CallbackType type);

  // Entries kept for a kind, live or not (for tests and tools).
  size_t ListenerCount(CallbackType type) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct Listener {
    engine::Ref<engine::GameObject> owner;
    Action action;
  };
  using Listeners = std::vector<Listener>;

  Listeners* Find(CallbackType type);
  const Listeners* Find(CallbackType type) const;

  // One list per kind, in registration order (a re-registration keeps its place).
  std::array<Listeners, kCallbackTypeCount> callback_;
  // The kind being raised, so a listener cannot change that kind's list under the walk.
  int raising_ = -1;
};

}  // namespace game
