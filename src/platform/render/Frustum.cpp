// The six planes of a view-projection matrix.
#include "platform/render/Frustum.h"

#include "platform/render/Camera.h"

#include <cmath>

namespace engine {

// Adds each of the first three matrix rows to the fourth, or subtracts it, to get six planes left
// unnormalised, since the box test needs only the sign of a distance.
Frustum::Frustum(const Mat4& viewProjection) {
  for (int i = 0; i < 3; ++i) {
    for (int side = 0; side < 2; ++side) {
      float sign = side == 0 ? 1.0f : -1.0f;
      std::array<float, 4>& p = planes_[static_cast<size_t>(i * 2 + side)];
      for (int c = 0; c < 4; ++c) p[static_cast<size_t>(c)] = viewProjection.At(3, c) + sign * viewProjection.At(i, c);
    }
  }
}

Frustum::Frustum(const Camera& camera) : Frustum(camera.GetProjectionMatrix() * camera.GetViewMatrix()) {}

bool Frustum::Outside(const Bounds& b) const {
  Vec3 c = b.center;
  Vec3 e = b.Extents();
  for (const std::array<float, 4>& p : planes_) {
    // The half-size projected on the plane's normal: how far the box's innermost corner lies
    // beyond its centre.
    float reach = std::fabs(p[0]) * e.x + std::fabs(p[1]) * e.y + std::fabs(p[2]) * e.z;
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] + reach < 0.0f) return true;
  }
  // A box past a corner of the volume may fail no single plane, so false means only possibly
  // visible.
  return false;
}

}  // namespace engine
