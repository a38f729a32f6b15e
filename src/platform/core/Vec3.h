// A 3D vector of single-precision floats. y is up, z is forward, x is right.
#pragma once

#include "platform/core/MathUtil.h"

#include <cmath>

namespace engine {

// A value type with component-wise operators, and free functions for products, lengths, blending
// and limits built on them. Lengths and distances all come down to Dot. Equality is exact, while
// Approximately allows a tolerance, and the functions that divide by a length first deal with one
// near zero.
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;

  // Index 0 is x and 1 is y; every other index gives z, with no range check.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// Component-wise product.
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order matters, since swapping a and b flips the sign: Right cross Up is (0, 0, 1), which is
// Forward.
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// Saves the square root where only comparisons are needed.
inline float SqrLength(Vec3 v) { return Dot(v, v); }
inline float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }
inline float Distance(Vec3 a, Vec3 b) { return Length(a - b); }

// The unit vector along v; a (near) zero vector stays zero.
inline Vec3 Normalize(Vec3 v) {
  float len = Length(v);
  // The threshold keeps a tiny length from being divided by, which would give a meaningless
  // direction or NaN.
  return len > 1e-5f ? v / len : Vec3::Zero();
}

inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  // A t outside 0 to 1 stops at a or b; LerpUnclamped carries on past them.
  t = Clamp01(t);
  return a + (b - a) * t;
}
inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Moves from current towards target by at most maxStep, never overshooting.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) {
  Vec3 d = target - current;
  float len = Length(d);
  // Returning target itself makes arrival exact, free of rounding. The second test keeps a zero
  // length from reaching the division even when maxStep is negative.
  if (len <= maxStep || len < 1e-7f) return target;
  // From (0, 0, 0) to (10, 0, 0) with maxStep 3, d / len is (1, 0, 0) and the result (3, 0, 0).
  return current + d / len * maxStep;
}

inline Vec3 Min(Vec3 a, Vec3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
inline Vec3 Max(Vec3 a, Vec3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
inline Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Both sides are squared, so eps is still a distance between the points, not a limit per
// component.
inline bool Approximately(Vec3 a, Vec3 b, float eps = 1e-4f) { return SqrLength(a - b) <= eps * eps; }

}  // namespace engine
