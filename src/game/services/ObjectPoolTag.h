// The marker every pooled copy carries: the resource path of the template it was made from,
// which names the pool it returns to, and where the copy is in its cycle, so a copy returned
// twice, or returned late by a user it no longer belongs to, never stands twice in a queue.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace game {

class ObjectPoolTag : public engine::Component {
  SS_OBJECT(ObjectPoolTag, engine::Component)

 public:
  ObjectPoolTag() { receivesFrameUpdates_ = false; }

  std::string ResourcePath;

  // Kept by the pool: true while the copy waits in its queue.
  bool idle = false;
  // Kept by the pool: how many times the copy has been handed out.
  unsigned uses = 1;
};

}  // namespace game
