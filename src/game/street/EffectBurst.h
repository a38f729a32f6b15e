// A pooled particle burst: taken from the object pool under a parent and handed back once its
// particle system's main module has played its duration, so bursts never allocate in a run.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <string_view>

namespace game {

class EffectBurst {
 public:
  // The burst's copy, active under `parent` (none: the pool's temporary root), or none without
  // a pool or template. The caller places it.
  static engine::GameObject* Play(std::string_view path, engine::Transform* parent = nullptr);
};

}  // namespace game
