// The marker every pooled copy carries: the resource path of the template it was made from,
// which names the pool it returns to.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

class ObjectPoolTag : public engine::Component {
  SS_OBJECT(ObjectPoolTag, engine::Component)

 public:
  ObjectPoolTag() { receivesFrameUpdates_ = false; }

  std::string ResourcePath;
};

}  // namespace game
