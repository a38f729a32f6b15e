// Rotations as unit quaternions. Euler angles are in degrees and apply about z first, then x,
// then y, each about the fixed axes (so Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right)
// * AngleAxis(z, forward)). A positive turn about y turns forward towards right.
#pragma once

#include "platform/core/Vec3.h"

#include <cmath>

namespace engine {

struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quat() = default;
  constexpr Quat(float xValue, float yValue, float zValue, float wValue) : x(xValue), y(yValue), z(zValue), w(wValue) {}

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  static Quat AngleAxis(float degrees, Vec3 axis);
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // The rotation whose forward axis is `forward` and whose up axis is as close to `up` as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

  // Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
  // EulerAngles().y alone (the turn about up), for what steers on the ground every frame.
  float Heading() const;

  constexpr bool operator==(const Quat&) const = default;
};

// Inline: animation tracks, tweens and transforms combine thousands of turns a frame.
inline Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
Vec3 operator*(Quat q, Vec3 v);
Quat Inverse(Quat q);
inline Quat Normalize(Quat q) {
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (n < 1e-12f) return Quat::Identity();
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}
float Dot(Quat a, Quat b);
// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);
// Spherical interpolation the shortest way, t clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
// True when both describe the same rotation (q and -q included).
bool Approximately(Quat a, Quat b, float degreesTolerance = 0.01f);

}  // namespace engine
