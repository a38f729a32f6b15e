// What a ray cast found: the first volume along the ray, where and at what distance it was
// entered, and the outward surface normal there.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

namespace engine {

class Collider;

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0.0f;
  Ref<Collider> collider;
};

}  // namespace engine
