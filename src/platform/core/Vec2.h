// A 2D vector of floats: screen positions, sizes, texture scales.
#pragma once

#include <cmath>

namespace engine {

// A plain value type whose operators work on x and y separately; the compound forms change the
// vector in place and return it for chaining.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Compares exactly, without tolerance, so results that differ by rounding are unequal.
  constexpr bool operator==(const Vec2&) const = default;
};

// For (3, 4) this is sqrt(9 + 16) = 5.
inline float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace engine
