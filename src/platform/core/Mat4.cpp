// Matrix products and inverses, with GLM doing the general inverse.
#include "platform/core/Mat4.h"

#include <glm/glm.hpp>

#include <cmath>
#include <cstring>

namespace engine {

namespace {

glm::mat4 ToGlm(const Mat4& a) {
  glm::mat4 g;
  std::memcpy(&g[0][0], a.m.data(), sizeof(float) * 16);
  return g;
}

Mat4 FromGlm(const glm::mat4& g) {
  Mat4 a;
  std::memcpy(a.m.data(), &g[0][0], sizeof(float) * 16);
  return a;
}

}  // namespace

Mat4 Mat4::Translate(Vec3 t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Rotate(Quat q) { return TRS(Vec3::Zero(), q, Vec3::One()); }

Mat4 Mat4::ScaleBy(Vec3 s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
  Mat4 r;
  r.m.fill(0.0f);
  r.At(0, 0) = f / aspect;
  r.At(1, 1) = f;
  r.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  r.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
  r.At(3, 2) = 1.0f;
  return r;
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  Mat4 r;
  r.At(0, 0) = 2.0f / (right - left);
  r.At(1, 1) = 2.0f / (top - bottom);
  r.At(2, 2) = 2.0f / (farPlane - nearPlane);
  r.At(0, 3) = -(right + left) / (right - left);
  r.At(1, 3) = -(top + bottom) / (top - bottom);
  r.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
  float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
  float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
  float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
  if (std::fabs(w) < 1e-12f) return {x, y, z};
  return {x / w, y / w, z / w};
}

// Column by column: each column of the product is the sum of a's columns weighed by b's
// column, so the four rows add up side by side in one vector; every entry still sums its four
// products in the same order, from zero, so the result is the same to the bit.
Mat4 operator*(const Mat4& a, const Mat4& b) {
  using Column = float __attribute__((vector_size(16)));
  Column cols[4];
  std::memcpy(cols, a.m.data(), sizeof(cols));
  Mat4 r;
  for (size_t c = 0; c < 4; ++c) {
    const float* weight = &b.m[c * 4];
    Column sum = Column{} + cols[0] * weight[0];
    sum += cols[1] * weight[1];
    sum += cols[2] * weight[2];
    sum += cols[3] * weight[3];
    std::memcpy(&r.m[c * 4], &sum, sizeof(sum));
  }
  return r;
}

Mat4 Inverse(const Mat4& a) { return FromGlm(glm::inverse(ToGlm(a))); }
Mat4 Transpose(const Mat4& a) { return FromGlm(glm::transpose(ToGlm(a))); }

}  // namespace engine
