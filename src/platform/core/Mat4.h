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

  Vec3 MultiplyPoint(Vec3 p) const;     // with perspective divide
  Vec3 MultiplyPoint3x4(Vec3 p) const;  // affine transforms only
  Vec3 MultiplyVector(Vec3 v) const;
  Vec3 GetTranslation() const { return {m[12], m[13], m[14]}; }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Mat4 Inverse(const Mat4& a);
Mat4 Transpose(const Mat4& a);

}  // namespace engine
