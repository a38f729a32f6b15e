// Axis-aligned boxes by centre and size.
#pragma once

#include "platform/core/Mat4.h"
#include "platform/core/Vec3.h"

namespace engine {

struct Bounds {
  Vec3 center;
  Vec3 size;

  constexpr Bounds() = default;
  constexpr Bounds(Vec3 c, Vec3 s) : center(c), size(s) {}
  static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, max - min}; }

  Vec3 Extents() const { return size * 0.5f; }
  Vec3 Min() const { return center - Extents(); }
  Vec3 Max() const { return center + Extents(); }

  // Grows the box to enclose a point or another box.
  void Encapsulate(Vec3 point);
  void Encapsulate(const Bounds& other);
  // Inclusive of the faces.
  bool Contains(Vec3 point) const;
  bool Intersects(const Bounds& other) const;
  // The world box around this local box carried through an affine matrix.
  Bounds Transformed(const Mat4& matrix) const;

  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
