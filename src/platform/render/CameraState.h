// Where a camera is, where it looks and how wide: what a virtual camera offers and what the
// brain puts on the main camera.
#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace engine {

struct CameraState {
  Vec3 position;
  Quat rotation;
  float fieldOfView = 60.0f;
};

// The state `weight` of the way from `from` to `to` (0: from, 1: to).
CameraState BlendStates(const CameraState& from, const CameraState& to, float weight);

}  // namespace engine
