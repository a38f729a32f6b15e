// Overlap tests by separating axes (box against box), closest points (sphere against box) and
// ray entry by slabs (boxes) or the quadratic (spheres).
#include "platform/physics/VolumeShape.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Slack on the rotation terms so that nearly parallel edges do not make a false gap.
constexpr float kParallelSlack = 1e-6f;

// Looks for a direction in which the two boxes' projections leave a gap; one gap among the fifteen
// directions is enough to answer no. r[i][j] is the cosine between a's axis i and b's axis j, so
// all the projections come from this one table.
bool BoxesOverlap(const VolumeShape& a, const VolumeShape& b) {
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Dot(a.axes[static_cast<size_t>(i)], b.axes[static_cast<size_t>(j)]);
      absR[i][j] = std::fabs(r[i][j]) + kParallelSlack;
    }
  }
  Vec3 d = b.center - a.center;
  const float t[3] = {Dot(d, a.axes[0]), Dot(d, a.axes[1]), Dot(d, a.axes[2])};
  const Vec3& ea = a.halfExtents;
  const Vec3& eb = b.halfExtents;
  // The faces of a, then the faces of b.
  for (int i = 0; i < 3; ++i) {
    float rb = eb.x * absR[i][0] + eb.y * absR[i][1] + eb.z * absR[i][2];
    // Strictly greater, so touching boxes overlap: with half sizes 1 and 1 and centres 2 apart, 2
    // is not more than the sum.
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea.x * absR[0][j] + ea.y * absR[1][j] + ea.z * absR[2][j];
    // The centre offset is known along a's axes, and r turns it onto b's axis j.
    float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(dist) > ra + eb[j]) return false;
  }
  // The nine edge-against-edge directions.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3;
    int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3;
      int j2 = (j + 2) % 3;
      float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      // The direction is the cross product of a's axis i and b's axis j, left unnormalised because
      // both sides of the test scale alike. For parallel edges it shrinks to nothing, and the
      // slack in absR then outweighs the rounding error.
      float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(dist) > ra + rb) return false;
    }
  }
  return true;
}

bool SphereBoxOverlap(const VolumeShape& sphere, const VolumeShape& box) {
  Vec3 d = sphere.center - box.center;
  float sqrDistance = 0.0f;
  for (size_t i = 0; i < 3; ++i) {
    float local = Dot(d, box.axes[i]);
    float e = box.halfExtents[static_cast<int>(i)];
    // Only the part beyond a face counts. For half sizes of 1 and a local centre of (2, 0.5, 3)
    // the excesses are 1, none and 2, a squared distance of 5. A centre inside the box gives 0.
    float outside = std::fabs(local) - e;
    if (outside > 0.0f) sqrDistance += outside * outside;
  }
  return sqrDistance <= sphere.radius * sphere.radius;
}

bool SpheresOverlap(const VolumeShape& a, const VolumeShape& b) {
  float reach = a.radius + b.radius;
  return SqrLength(b.center - a.center) <= reach * reach;
}

// The ray is inside the box between its latest slab entry and its earliest slab exit. From x = -5
// towards +x, a box of half size 1 at the origin gives 4 and 6, so the hit is at 4 with normal -x.
bool RayEntersBox(const VolumeShape& box, Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                  Vec3& normal) {
  Vec3 rel = origin - box.center;
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 1.0f;
  for (int i = 0; i < 3; ++i) {
    const Vec3& axis = box.axes[static_cast<size_t>(i)];
    float o = Dot(rel, axis);
    float d = Dot(direction, axis);
    float e = box.halfExtents[i];
    // Dividing by so small a component would give huge or undefined distances.
    if (std::fabs(d) < 1e-8f) {
      if (std::fabs(o) > e) return false;  // parallel to this slab and outside it
      continue;
    }
    float t1 = (-e - o) / d;
    float t2 = (e - o) / d;
    float nearT = std::fmin(t1, t2);
    float farT = std::fmax(t1, t2);
    if (nearT > enter) {
      enter = nearT;
      enterAxis = i;
      // A ray moving along the axis comes in through the face on its negative side.
      enterSign = d > 0.0f ? -1.0f : 1.0f;
    }
    leave = std::fmin(leave, farT);
    if (enter > leave) return false;
  }
  // A negative entry means that the ray starts inside the box or has it behind; a start exactly on
  // the entry face hits at 0.
  if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return false;
  distance = enter;
  normal = box.axes[static_cast<size_t>(enterAxis)] * enterSign;
  return true;
}

bool RayEntersSphere(const VolumeShape& sphere, Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                     Vec3& normal) {
  Vec3 m = origin - sphere.center;
  // With a unit direction the quadratic is t² + 2bt + c = 0. A start 5 away, aimed at the centre
  // of a ball of radius 1, gives b = -5, c = 24, disc = 1 and t = 4.
  float b = Dot(m, direction);
  float c = Dot(m, m) - sphere.radius * sphere.radius;
  if (c < 0.0f) return false;  // starts inside
  if (b > 0.0f) return false;  // outside and pointing away
  float disc = b * b - c;
  if (disc < 0.0f) return false;
  float t = -b - std::sqrt(disc);
  // The checks above already rule out a nearer root behind the start, so this only absorbs
  // rounding.
  if (t < 0.0f) t = 0.0f;
  if (t > maxDistance) return false;
  distance = t;
  normal = Normalize(origin + direction * t - sphere.center);
  return true;
}

}  // namespace

VolumeShape VolumeShape::Box(Vec3 center, Quat rotation, Vec3 halfExtents) {
  VolumeShape s;
  s.kind = Kind::BOX;
  s.center = center;
  s.axes = {rotation * Vec3::Right(), rotation * Vec3::Up(), rotation * Vec3::Forward()};
  // The tests add half sizes up as reaches, so a negative one would shrink the box.
  s.halfExtents = Abs(halfExtents);
  return s;
}

VolumeShape VolumeShape::Sphere(Vec3 center, float radius) {
  VolumeShape s;
  s.kind = Kind::SPHERE;
  s.center = center;
  s.radius = std::fabs(radius);
  return s;
}

namespace {

// Column k of the matrix's 3×3 part: where the object's own axis k goes, scale included.
Vec3 Column(const Mat4& m, int k) { return {m.At(0, k), m.At(1, k), m.At(2, k)}; }

}  // namespace

VolumeShape VolumeShape::PlacedBox(const Mat4& localToWorld, Vec3 localCenter, Vec3 localSize) {
  VolumeShape s;
  s.kind = Kind::BOX;
  s.center = localToWorld.MultiplyPoint3x4(localCenter);
  Vec3 half = Abs(localSize) * 0.5f;
  for (int k = 0; k < 3; ++k) {
    Vec3 column = Column(localToWorld, k);
    float scale = Length(column);
    // A zero scale flattens the box; its axis then only needs to be some unit vector.
    s.axes[static_cast<size_t>(k)] = scale > 1e-12f ? column / scale : s.axes[static_cast<size_t>(k)];
    // Size 2 under scale 3 gives a half size of 3, and a zero scale gives a flat side.
    s.halfExtents[k] = half[k] * scale;
  }
  return s;
}

VolumeShape VolumeShape::PlacedSphere(const Mat4& localToWorld, Vec3 localCenter, float localRadius) {
  float largest = 0.0f;
  for (int k = 0; k < 3; ++k) largest = std::fmax(largest, Length(Column(localToWorld, k)));
  return Sphere(localToWorld.MultiplyPoint3x4(localCenter), localRadius * largest);
}

Bounds VolumeShape::GetBounds() const {
  if (kind == Kind::SPHERE) return {center, Vec3::One() * (2.0f * radius)};
  // A half size of 1 on each axis, turned 45° about y, reaches about 1.41 along x and z.
  Vec3 reach = Abs(axes[0]) * halfExtents.x + Abs(axes[1]) * halfExtents.y + Abs(axes[2]) * halfExtents.z;
  return {center, reach * 2.0f};
}

bool Overlaps(const VolumeShape& a, const VolumeShape& b) {
  using Kind = VolumeShape::Kind;
  if (a.kind == Kind::BOX && b.kind == Kind::BOX) return BoxesOverlap(a, b);
  if (a.kind == Kind::SPHERE && b.kind == Kind::SPHERE) return SpheresOverlap(a, b);
  // Overlap is symmetric, so the mixed pair can be swapped to put the sphere first.
  return a.kind == Kind::SPHERE ? SphereBoxOverlap(a, b) : SphereBoxOverlap(b, a);
}

// The outputs are written only on a hit; after false they keep what the caller had in them.
bool RayEnters(const VolumeShape& shape, Vec3 origin, Vec3 direction, float maxDistance, float& distance,
               Vec3& normal) {
  if (shape.kind == VolumeShape::Kind::SPHERE) {
    return RayEntersSphere(shape, origin, direction, maxDistance, distance, normal);
  }
  return RayEntersBox(shape, origin, direction, maxDistance, distance, normal);
}

}  // namespace engine
