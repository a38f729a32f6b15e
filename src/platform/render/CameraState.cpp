// Blending two camera states.
#include "platform/render/CameraState.h"

#include "platform/core/MathUtil.h"

namespace engine {

CameraState BlendStates(const CameraState& from, const CameraState& to, float weight) {
  return {LerpUnclamped(from.position, to.position, weight), SlerpUnclamped(from.rotation, to.rotation, weight),
          LerpUnclamped(from.fieldOfView, to.fieldOfView, weight)};
}

}  // namespace engine
