// The trigger relay.
#include "game/street/TriggerEvent.h"

#include "platform/core/GameObject.h"

namespace game {

SS_DEFINE_TYPE(TriggerEvent);

void TriggerEvent::Relay(const Action& action, engine::Collider& other) {
  if (!action) return;
  // The object's first collider, which need not be the one that touched.
  if (engine::Collider* first = other.gameObject().GetComponent<engine::Collider>()) action(*first);
}

}  // namespace game
