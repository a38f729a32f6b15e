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
  // The point the view is about (its subject), when it has one.
  Vec3 focus;
  bool hasFocus = false;
};

// The state `weight` of the way from `from` to `to` (0: from, 1: to). When both have a focus
// the camera goes round the blended focus instead of along a straight line, keeping the
// subject where each view has it; a turn to the far side rises over the subject on the way,
// so the camera never swings sideways through what stands beside it.
CameraState BlendStates(const CameraState& from, const CameraState& to, float weight);

}  // namespace engine
