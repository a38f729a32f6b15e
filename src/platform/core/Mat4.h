// A 4x4 matrix of floats, column-major (m[column * 4 + row]), as OpenGL expects it.
#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

#include <array>

namespace engine {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translate(Vec3 t);
  static Mat4 Rotate(Quat q);
  static Mat4 ScaleBy(Vec3 s);
  // Translation * rotation * scale: the local-to-parent matrix of a transform.
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // A perspective projection for a left-handed view space looking along +z, to clip space
  // with depth in [-1, 1]. fovY in degrees.
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

  float& At(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float At(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }

  Vec3 MultiplyPoint(Vec3 p) const;  // with perspective divide
  // Affine transforms only. Inline, as is TRS: transforms place thousands of points a frame.
  Vec3 MultiplyPoint3x4(Vec3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
  }
  Vec3 MultiplyVector(Vec3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
  }
  Vec3 GetTranslation() const { return {m[12], m[13], m[14]}; }
};

// The rotation's columns scaled, then the translation, written straight into the matrix.
inline Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  return Mat4{{(1 - 2 * (yy + zz)) * s.x, 2 * (xy + wz) * s.x, 2 * (xz - wy) * s.x, 0,  //
               2 * (xy - wz) * s.y, (1 - 2 * (xx + zz)) * s.y, 2 * (yz + wx) * s.y, 0,  //
               2 * (xz + wy) * s.z, 2 * (yz - wx) * s.z, (1 - 2 * (xx + yy)) * s.z, 0,  //
               t.x, t.y, t.z, 1}};
}

Mat4 operator*(const Mat4& a, const Mat4& b);
Mat4 Inverse(const Mat4& a);
Mat4 Transpose(const Mat4& a);

}  // namespace engine
