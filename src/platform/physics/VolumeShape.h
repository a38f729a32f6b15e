// A volume placed in the world, as the physics step and ray casts see it: an oriented box or a
// sphere. Boxes keep their rotation (no growing into a world-axis box), so a turned obstacle
// touches only what its faces reach.
#pragma once

#include "platform/core/Bounds.h"
#include "platform/core/Mat4.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

#include <array>

namespace engine {

struct VolumeShape {
  enum class Kind { BOX, SPHERE };

  Kind kind = Kind::BOX;
  Vec3 center;
  // Unit axes of a box, right-handed, and its half size along each.
  std::array<Vec3, 3> axes{Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  Vec3 halfExtents;
  float radius = 0.0f;

  static VolumeShape Box(Vec3 center, Quat rotation, Vec3 halfExtents);
  static VolumeShape Sphere(Vec3 center, float radius);
  // A box or ball given in an object's frame, carried into the world by its transform. The
  // box turns with the object and its size follows the object's scale along each of its own
  // axes; a ball takes the largest of those scales.
  static VolumeShape PlacedBox(const Mat4& localToWorld, Vec3 localCenter, Vec3 localSize);
  static VolumeShape PlacedSphere(const Mat4& localToWorld, Vec3 localCenter, float localRadius);

  // The world-axis box that encloses the volume.
  Bounds GetBounds() const;
};

// True when the volumes share a point (touching faces count).
bool Overlaps(const VolumeShape& a, const VolumeShape& b);

// Where a ray from `origin` along the unit `direction` first enters the volume, within
// `maxDistance`: the distance and the outward surface normal there. A ray that starts inside
// the volume does not hit it.
bool RayEnters(const VolumeShape& shape, Vec3 origin, Vec3 direction, float maxDistance, float& distance, Vec3& normal);

}  // namespace engine
