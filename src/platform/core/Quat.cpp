// Quaternion algebra and the z-x-y Euler convention.
#include "platform/core/Quat.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
// The sine and cosine of half a turn of `degrees`. Most Euler angles turn about one or two axes
// only, and no turn needs no sine: sin(+-0) is +-0 and cos(+-0) is 1, exactly.
inline void HalfTurn(float degrees, float& s, float& c) {
  float half = degrees * kDeg2Rad * 0.5f;
  if (half == 0.0f) {
    s = half;
    c = 1.0f;
  } else {
    s = std::sin(half);
    c = std::cos(half);
  }
}

// A turn about an axis of unit length.
Quat TurnAboutUnitAxis(float degrees, Vec3 n) {
  float s, c;
  HalfTurn(degrees, s, c);
  return {n.x * s, n.y * s, n.z * s, c};
}

// A heading alone, what agents and runners steer by every frame. With both other angles +0, the
// products in Euler multiply by {+0, +0, +0, 1} twice: x and z come out +0, y is sy with -0 made +0,
// and w is cy (a cosine of a finite float is never zero).
Quat AboutUp(float yDeg) {
  float sy, cy;
  HalfTurn(yDeg, sy, cy);
  return {0.0f, sy + 0.0f, 0.0f, cy};
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) { return TurnAboutUnitAxis(degrees, Normalize(axis)); }

// Euler angles, read every frame by animation tracks and tweens, turn about the three world
// axes, which need no normalising. The zero parts of each axis still take part in the products,
// so the signs of zero results stay as they are.
Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  if (std::bit_cast<uint32_t>(xDeg) == 0 && std::bit_cast<uint32_t>(zDeg) == 0 && std::isfinite(yDeg)) {
    return AboutUp(yDeg);
  }
  float sx, cx, sy, cy, sz, cz;
  HalfTurn(xDeg, sx, cx);
  HalfTurn(yDeg, sy, cy);
  HalfTurn(zDeg, sz, cz);
  Quat aboutY{0.0f * sy, 1.0f * sy, 0.0f * sy, cy};
  Quat aboutX{1.0f * sx, 0.0f * sx, 0.0f * sx, cx};
  Quat aboutZ{0.0f * sz, 0.0f * sz, 1.0f * sz, cz};
  return aboutY * aboutX * aboutZ;
}

namespace {

// Builds a quaternion from an orthonormal basis given as the matrix columns.
Quat FromBasis(Vec3 c0, Vec3 c1, Vec3 c2) {
  float m00 = c0.x, m10 = c0.y, m20 = c0.z;
  float m01 = c1.x, m11 = c1.y, m21 = c1.z;
  float m02 = c2.x, m12 = c2.y, m22 = c2.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Normalize(q);
}

}  // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = Normalize(forward);
  if (SqrLength(f) < 1e-10f) return Identity();
  Vec3 r = Cross(up, f);
  if (SqrLength(r) < 1e-10f) {
    // Forward is parallel to up: pick any right axis perpendicular to forward.
    r = Cross(std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f);
    r = Cross(f, r);
  }
  r = Normalize(r);
  Vec3 u = Cross(f, r);
  return FromBasis(r, u, f);
}

namespace {

// The rotation matrix entries the z-x-y extraction reads.
struct EulerEntries {
  float m00, m02, m10, m11, m12, m20, m22;
};

EulerEntries EntriesOf(const Quat& q) {
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  return {1.0f - 2.0f * (yy + zz), 2.0f * (xz + wy), 2.0f * (xy + wz),       1.0f - 2.0f * (xx + zz),
          2.0f * (yz - wx),        2.0f * (xz - wy), 1.0f - 2.0f * (xx + yy)};
}

float SineOfPitch(const EulerEntries& m) { return Clamp(-m.m12, -1.0f, 1.0f); }

// Looking straight up or down, roll and heading share one axis: it all goes into heading.
bool Upright(float sinePitch) { return std::fabs(sinePitch) < 0.99999f; }

float HeadingRadians(const EulerEntries& m, bool upright) {
  return upright ? std::atan2(m.m02, m.m22) : std::atan2(-m.m20, m.m00);
}

}  // namespace

Vec3 Quat::EulerAngles() const {
  EulerEntries m = EntriesOf(*this);
  float sx = SineOfPitch(m);
  bool upright = Upright(sx);
  float ax = std::asin(sx);
  float ay = HeadingRadians(m, upright);
  float az = upright ? std::atan2(m.m10, m.m11) : 0.0f;
  return {Repeat360(ax * kRad2Deg), Repeat360(ay * kRad2Deg), Repeat360(az * kRad2Deg)};
}

float Quat::Heading() const {
  EulerEntries m = EntriesOf(*this);
  return Repeat360(HeadingRadians(m, Upright(SineOfPitch(m))) * kRad2Deg);
}

Vec3 operator*(Quat q, Vec3 v) {
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * q.w + Cross(u, t);
}

Quat Inverse(Quat q) {
  float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (n < 1e-12f) return Quat::Identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Angle(Quat a, Quat b) {
  float d = std::fabs(Dot(Normalize(a), Normalize(b)));
  return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) {
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

bool Approximately(Quat a, Quat b, float degreesTolerance) { return Angle(a, b) <= degreesTolerance; }

}  // namespace engine
