// A good held by a pedestrian or lying in the street, stolen onto the runner's back.
// Minimal for now: the ledger keeps a list of these; kinds, prices and the flight onto the
// stack come with the goods themselves.
#pragma once

#include "platform/core/Component.h"

namespace game {

class Stuff : public engine::Component {
  SS_OBJECT(Stuff, engine::Component)

 public:
  Stuff() { receivesFrameUpdates_ = false; }
};

}  // namespace game
