// Axis-aligned box operations.
#include "platform/core/Bounds.h"

#include <cmath>

namespace engine {

// Grows, tests and transforms boxes stored as centre and size, going through their min and max
// corners: a box from -1 to 1 grown to 5 gets centre 2 and size 6.
void Bounds::Encapsulate(Vec3 point) { *this = FromMinMax(engine::Min(Min(), point), engine::Max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
  *this = FromMinMax(engine::Min(Min(), other.Min()), engine::Max(Max(), other.Max()));
}

bool Bounds::Contains(Vec3 p) const {
  Vec3 lo = Min();
  Vec3 hi = Max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  Vec3 aLo = Min(), aHi = Max(), bLo = o.Min(), bHi = o.Max();
  return aLo.x <= bHi.x && aHi.x >= bLo.x && aLo.y <= bHi.y && aHi.y >= bLo.y && aLo.z <= bHi.z && aHi.z >= bLo.z;
}

Bounds Bounds::Transformed(const Mat4& mtx) const {
  Vec3 c = mtx.MultiplyPoint3x4(center);
  Vec3 e = Extents();
  // Absolute values make each axis add its full reach whatever its sign. Extents (1, 2, 0) turned
  // 90 degrees about z become (2, 1, 0).
  Vec3 ext{std::fabs(mtx.At(0, 0)) * e.x + std::fabs(mtx.At(0, 1)) * e.y + std::fabs(mtx.At(0, 2)) * e.z,
           std::fabs(mtx.At(1, 0)) * e.x + std::fabs(mtx.At(1, 1)) * e.y + std::fabs(mtx.At(1, 2)) * e.z,
           std::fabs(mtx.At(2, 0)) * e.x + std::fabs(mtx.At(2, 1)) * e.y + std::fabs(mtx.At(2, 2)) * e.z};
  return {c, ext * 2.0f};
}

}  // namespace engine
