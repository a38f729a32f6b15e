// The value a getter/setter tween carries between its callbacks and the interpolation: up to
// four floats, read as a float, an int, a 3D vector or a colour.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Vec3.h"

namespace engine {

struct TweenValue {
  float v[4] = {0, 0, 0, 0};

  static TweenValue Of(float f) { return {{f, 0, 0, 0}}; }
  static TweenValue Of(int i) { return {{static_cast<float>(i), 0, 0, 0}}; }
  static TweenValue Of(Vec3 p) { return {{p.x, p.y, p.z, 0}}; }
  static TweenValue Of(Color c) { return {{c.r, c.g, c.b, c.a}}; }

  float AsFloat() const { return v[0]; }
  // Counted integers land on the nearest whole number (halves to the even one).
  int AsInt() const { return RoundHalfEven(v[0]); }
  Vec3 AsVec3() const { return {v[0], v[1], v[2]}; }
  Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }

  template <class T>
  T As() const;
};

template <>
inline float TweenValue::As<float>() const {
  return AsFloat();
}
template <>
inline int TweenValue::As<int>() const {
  return AsInt();
}
template <>
inline Vec3 TweenValue::As<Vec3>() const {
  return AsVec3();
}
template <>
inline Color TweenValue::As<Color>() const {
  return AsColor();
}

inline TweenValue operator+(const TweenValue& a, const TweenValue& b) {
  return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}

// Interpolation without clamping, so overshooting curves overshoot the value too.
inline TweenValue LerpUnclamped(const TweenValue& a, const TweenValue& b, float t) {
  TweenValue r;
  for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
  return r;
}

}  // namespace engine
