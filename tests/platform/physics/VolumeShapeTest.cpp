// Volume overlap tests and world bounds. Turned boxes are checked against an independent
// answer: two boxes overlap exactly when the twelve face planes leave a common point, and such
// a region always has a corner where three of the planes meet.
#include "platform/physics/VolumeShape.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace {

using engine::Quat;
using engine::Vec3;
using engine::VolumeShape;

// A face plane: points p with Dot(normal, p) <= offset are on the inner side.
struct HalfSpace {
  Vec3 normal;
  float offset;
};

void AddFaces(const VolumeShape& box, float grow, std::array<HalfSpace, 12>& planes, size_t first) {
  for (size_t i = 0; i < 3; ++i) {
    const Vec3& axis = box.axes[i];
    float e = box.halfExtents[static_cast<int>(i)] + grow;
    float c = engine::Dot(axis, box.center);
    planes[first + 2 * i] = {axis, c + e};
    planes[first + 2 * i + 1] = {-axis, -c + e};
  }
}

// Solves the 3×3 system of three planes by Cramer's rule; false when they do not meet in a point.
bool Meet(const HalfSpace& a, const HalfSpace& b, const HalfSpace& c, Vec3& point) {
  Vec3 bc = engine::Cross(b.normal, c.normal);
  float det = engine::Dot(a.normal, bc);
  if (std::fabs(det) < 1e-6f) return false;
  point =
      (bc * a.offset + engine::Cross(c.normal, a.normal) * b.offset + engine::Cross(a.normal, b.normal) * c.offset) /
      det;
  return true;
}

// The reference: boxes grown (or shrunk) by `grow` share a corner of their common region.
bool CornersShared(const VolumeShape& a, const VolumeShape& b, float grow) {
  std::array<HalfSpace, 12> planes;
  AddFaces(a, grow, planes, 0);
  AddFaces(b, grow, planes, 6);
  for (size_t i = 0; i < 12; ++i) {
    for (size_t j = i + 1; j < 12; ++j) {
      for (size_t k = j + 1; k < 12; ++k) {
        Vec3 p;
        if (!Meet(planes[i], planes[j], planes[k], p)) continue;
        bool inside = true;
        for (const HalfSpace& h : planes) inside = inside && engine::Dot(h.normal, p) <= h.offset + 1e-4f;
        if (inside) return true;
      }
    }
  }
  return false;
}

TEST(VolumeShapeTest, TurnedBoxesOverlapExactlyWhenTheirFacesLeaveACommonPoint) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> size(0.2f, 2.0f);
  auto randomBox = [&](float spread) {
    Quat q = engine::Normalize(Quat{unit(rng), unit(rng), unit(rng), unit(rng)});
    return VolumeShape::Box({unit(rng) * spread, unit(rng) * spread, unit(rng) * spread}, q,
                            {size(rng), size(rng) * 0.3f, size(rng)});
  };
  int overlapping = 0;
  int apart = 0;
  for (int i = 0; i < 3000; ++i) {
    VolumeShape a = randomBox(0.5f);
    VolumeShape b = randomBox(2.5f);
    bool loose = CornersShared(a, b, 0.02f);
    bool strict = CornersShared(a, b, -0.02f);
    if (loose != strict) continue;  // too close to touching to call
    ASSERT_EQ(engine::Overlaps(a, b), strict) << "case " << i;
    ASSERT_EQ(engine::Overlaps(b, a), strict) << "case " << i;
    (strict ? overlapping : apart)++;
  }
  // Both answers must have come up often for the comparison to mean anything.
  EXPECT_GT(overlapping, 300);
  EXPECT_GT(apart, 300);
}

TEST(VolumeShapeTest, PlacedCasesOverlapAsExpected) {
  const Quat none;
  const Quat turned45 = Quat::Euler(0, 45, 0);
  const Vec3 half{1, 1, 1};
  struct Case {
    const char* name;
    VolumeShape a;
    VolumeShape b;
    bool expected;
  };
  const Case cases[] = {
      {"boxes apart", VolumeShape::Box({0, 0, 0}, none, half), VolumeShape::Box({2.1f, 0, 0}, none, half), false},
      {"box faces touching", VolumeShape::Box({0, 0, 0}, none, half), VolumeShape::Box({2, 0, 0}, none, half), true},
      // World-axis bounds would overlap here; the turned face is 3.25 from the centre along the
      // diagonal, beyond the 1.41 + 1 that the two boxes reach.
      {"a turned box beyond a corner", VolumeShape::Box({0, 0, 0}, none, half),
       VolumeShape::Box({2.3f, 0, 2.3f}, turned45, half), false},
      {"a turned box's corner in a face", VolumeShape::Box({0, 0, 0}, none, half),
       VolumeShape::Box({2.3f, 0, 0}, turned45, half), true},
      {"ball near a box corner", VolumeShape::Sphere({1.6f, 1.6f, 0}, 0.8f), VolumeShape::Box({0, 0, 0}, none, half),
       false},
      {"bigger ball near a box corner", VolumeShape::Sphere({1.6f, 1.6f, 0}, 0.9f),
       VolumeShape::Box({0, 0, 0}, none, half), true},
      {"ball off a turned box's face", VolumeShape::Box({0, 0, 0}, turned45, half),
       VolumeShape::Sphere({1.2f, 0, 1.2f}, 0.6f), false},
      {"ball on a turned box's face", VolumeShape::Box({0, 0, 0}, turned45, half),
       VolumeShape::Sphere({1.2f, 0, 1.2f}, 0.75f), true},
      {"balls apart", VolumeShape::Sphere({0, 0, 0}, 1), VolumeShape::Sphere({0, 3.01f, 0}, 2), false},
      {"balls touching", VolumeShape::Sphere({0, 0, 0}, 1), VolumeShape::Sphere({0, 3, 0}, 2), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::Overlaps(c.a, c.b), c.expected);
    EXPECT_EQ(engine::Overlaps(c.b, c.a), c.expected);
  }
}

TEST(VolumeShapeTest, WorldBoundsEncloseTurnedBoxesAndBalls) {
  engine::Bounds turned = VolumeShape::Box({1, 2, 3}, Quat::Euler(0, 45, 0), {1, 1, 2}).GetBounds();
  EXPECT_TRUE(engine::Approximately(turned.center, {1, 2, 3}));
  float across = 3.0f * std::sqrt(2.0f);  // (1 + 2) / √2 each side
  EXPECT_TRUE(engine::Approximately(turned.size, {across, 2, across}, 1e-4f));
  engine::Bounds ball = VolumeShape::Sphere({0, 1, 0}, 1.5f).GetBounds();
  EXPECT_EQ(ball.size, (Vec3{3, 3, 3}));
}

}  // namespace
