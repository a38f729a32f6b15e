// What a button does when pressed: calls bound in the scene data (an object, optionally a
// component type, and a method registered with SS_BIND_METHOD) and listeners added by code.
// Listeners added while the event runs wait for the next press; listeners removed while it
// runs are not called again.
#pragma once

#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class FieldVisitor;
class GameObject;

class UiEvent {
 public:
  using ListenerId = uint32_t;

  // A call bound in the scene: {"target": "Canvas", "component": "GameCanvas",
  // "method": "SettingOpen"}. Without a component the first component of the target that
  // has the method is called.
  struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    void Fields(FieldVisitor& v);
  };

  ListenerId AddListener(std::function<void()> callback);
  // False when no listener has this id (already removed).
  bool RemoveListener(ListenerId id);
  // Removes the listeners added by code; the calls bound in the scene stay.
  void RemoveAllListeners();
  size_t ListenerCount() const;

  // Runs the bound calls, then the listeners in the order they were added.
  void Invoke();

  // Designer data.
  std::vector<PersistentCall> calls;

 private:
  struct Listener {
    ListenerId id;
    std::function<void()> callback;
    bool removed = false;
  };
  static void Call(const PersistentCall& call);

  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
  int invoking_ = 0;
};

}  // namespace engine
