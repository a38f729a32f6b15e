// Scalar helpers shared by the math types: constants, clamping, interpolation, rounding.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }

// Rounds to the nearest whole number with halves going to the even neighbour (12.5 -> 12, 13.5 -> 14).
inline int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(static_cast<double>(v))); }
inline float RoundHalfEvenF(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v))); }

// Wraps an angle in degrees into [0, 360).
// Headings and turns are mostly within one turn already, where fmod gives back its argument
// exactly (signed zeros included), so the library call is left for the rest.
inline float Repeat360(float deg) {
  float r = std::fabs(deg) < 360.0f ? deg : std::fmod(deg, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}

// The signed difference b - a of two angles in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
  float d = Repeat360(b - a);
  return d > 180.0f ? d - 360.0f : d;
}

}  // namespace engine
