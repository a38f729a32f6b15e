// A camera's view volume as six planes, for telling what cannot show on screen: the window's
// renderer skips such renderers, and clip players holding a pose leave it held.
#pragma once

#include "platform/core/Bounds.h"
#include "platform/core/Mat4.h"

#include <array>

namespace engine {

class Camera;

class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);
  // The volume the camera sees now, with the screen's aspect.
  explicit Frustum(const Camera& camera);

  // True when the box lies wholly outside one of the planes.
  bool Outside(const Bounds& b) const;

 private:
  // Each (a, b, c, d) with a*x + b*y + c*z + d >= 0 inside.
  std::array<std::array<float, 4>, 6> planes_{};
};

}  // namespace engine
