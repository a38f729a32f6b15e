// The carried tower of stolen goods on the runner's back; the goods are its children.
// Minimal for now: the tower's settling comes with the carried stack.
#pragma once

#include "platform/core/Component.h"

namespace game {

class StuffRoot : public engine::Component {
  SS_OBJECT(StuffRoot, engine::Component)

 public:
  StuffRoot() { receivesFrameUpdates_ = false; }
};

}  // namespace game
