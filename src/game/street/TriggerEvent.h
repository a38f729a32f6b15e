// Relays the touches of this object's trigger volume to actions set by code (the runner's
// magnet volume uses it). Each action gets the first collider of the object that touched.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

#include <functional>

namespace game {

class TriggerEvent : public engine::Component {
  SS_OBJECT(TriggerEvent, engine::Component)

 public:
  using Action = std::function<void(engine::Collider&)>;

  TriggerEvent() { receivesFrameUpdates_ = false; }

  Action onTriggerEnter;
  Action onTriggerExit;

 protected:
  void OnTriggerEnter(engine::Collider& other) override { Relay(onTriggerEnter, other); }
  void OnTriggerExit(engine::Collider& other) override { Relay(onTriggerExit, other); }

 private:
  static void Relay(const Action& action, engine::Collider& other);
};

}  // namespace game
