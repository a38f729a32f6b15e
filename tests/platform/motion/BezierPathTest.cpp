// The Bezier path: length, points and rotations by distance and time, the end-of-path rules,
// even spacing, and paths built from too little data.
#include "platform/motion/BezierPath.h"

#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using testing_support::ExpectNear;

using engine::BezierPath;
using engine::EndOfPathInstruction;
using engine::Quat;
using engine::Vec3;
using Point = BezierPath::ControlPoint;

constexpr float kPi = engine::kPi;
// Handle length that makes a cubic follow a quarter circle closely.
constexpr float kCircleHandle = 0.5522847498f;

BezierPath Build(const std::vector<Point>& points, bool closed = false, float spacing = 1.0f) {
  BezierPath path;
  path.Build(points, closed, spacing);
  return path;
}

// From (0, 0, 0) to (100, 0, 0) in two straight segments.
BezierPath StraightAlongX() { return Build({{{0, 0, 0}, {}, {}}, {{40, 0, 0}, {}, {}}, {{100, 0, 0}, {}, {}}}); }

// A quarter circle of radius r about the origin in the ground plane, from +x round to +z.
BezierPath QuarterCircle(float r, float spacing) {
  return Build({{{r, 0, 0}, {}, {0, 0, kCircleHandle * r}}, {{0, 0, r}, {kCircleHandle * r, 0, 0}, {}}}, false,
               spacing);
}

TEST(BezierPathTest, AStraightPathIsAsLongAsItsLineAndLooksAlongIt) {
  BezierPath path = StraightAlongX();
  EXPECT_NEAR(path.GetLength(), 100.0f, 1e-3f);
  for (float d : {0.0f, 20.0f, 40.0f, 77.5f, 100.0f}) {
    SCOPED_TRACE(d);
    ExpectNear(path.GetPointAtDistance(d), {d, 0, 0}, 1e-3f);
    ExpectNear(path.GetDirectionAtDistance(d), {1, 0, 0}, 1e-4f);
    EXPECT_TRUE(engine::Approximately(path.GetRotationAtDistance(d), Quat::Euler(0, 90, 0)));
  }
  ExpectNear(path.GetPointAtTime(0.25f), {25, 0, 0}, 1e-3f);
}

struct RuleCase {
  EndOfPathInstruction rule;
  float distance;
  float expectedX;
};

TEST(BezierPathTest, EndOfPathRulesAnswerDistancesBeyondEitherEnd) {
  const RuleCase cases[] = {
      {EndOfPathInstruction::LOOP, 0, 0},       {EndOfPathInstruction::LOOP, 100, 100},
      {EndOfPathInstruction::LOOP, 130, 30},    {EndOfPathInstruction::LOOP, 250, 50},
      {EndOfPathInstruction::LOOP, 200, 100},   {EndOfPathInstruction::LOOP, -30, 70},
      {EndOfPathInstruction::REVERSE, 0, 0},    {EndOfPathInstruction::REVERSE, 100, 100},
      {EndOfPathInstruction::REVERSE, 130, 70}, {EndOfPathInstruction::REVERSE, 200, 0},
      {EndOfPathInstruction::REVERSE, 230, 30}, {EndOfPathInstruction::REVERSE, -30, 30},
      {EndOfPathInstruction::STOP, 0, 0},       {EndOfPathInstruction::STOP, 100, 100},
      {EndOfPathInstruction::STOP, 130, 100},   {EndOfPathInstruction::STOP, -30, 0},
  };
  BezierPath path = StraightAlongX();
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << engine::EnumName(c.rule) << " at " << c.distance);
    ExpectNear(path.GetPointAtDistance(c.distance, c.rule), {c.expectedX, 0, 0}, 1e-3f);
    ExpectNear(path.GetPointAtTime(c.distance / 100.0f, c.rule), {c.expectedX, 0, 0}, 1e-3f);
    // The rotation is the path's own at that point, whichever way the rule travels.
    EXPECT_TRUE(engine::Approximately(path.GetRotationAtDistance(c.distance, c.rule), Quat::Euler(0, 90, 0)));
  }
}

TEST(BezierPathTest, AQuarterCircleHasItsArcLengthAndStaysOnTheCircle) {
  for (float spacing : {0.5f, 1.0f, 5.0f}) {
    SCOPED_TRACE(spacing);
    const float r = 100.0f;
    BezierPath path = QuarterCircle(r, spacing);
    EXPECT_NEAR(path.GetLength(), kPi * r / 2.0f, 0.001f * r);
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
      EXPECT_NEAR(Length(path.GetPointAtTime(t)), r, 0.002f * r);
    }
    // Leaves along +z and arrives heading towards -x.
    EXPECT_TRUE(engine::Approximately(path.GetRotationAtTime(0), Quat::Identity(), 0.1f));
    EXPECT_TRUE(engine::Approximately(path.GetRotationAtTime(1), Quat::Euler(0, -90, 0), 0.1f));
    // Half way along the arc is the point at 45 degrees.
    Vec3 middle = path.GetPointAtDistance(path.GetLength() / 2.0f);
    EXPECT_NEAR(std::atan2(middle.z, middle.x), kPi / 4.0f, 0.002f);
  }
}

TEST(BezierPathTest, VerticesAreEvenlySpacedAcrossSegmentJoins) {
  // Three curved segments of different lengths; only the last gap may be shorter.
  BezierPath path = Build({{{0, 0, 0}, {}, {0, 0, 7}},
                           {{10, 0, 20}, {-5, 0, -5}, {5, 0, 5}},
                           {{13, 2, 41}, {0, 0, -3}, {0, 0, 30}},
                           {{0, 0, 90}, {10, 0, 0}, {}}},
                          false, 2.0f);
  ASSERT_GT(path.VertexCount(), 40u);
  for (size_t i = 1; i + 1 < path.VertexCount(); ++i) {
    EXPECT_NEAR(Distance(path.GetVertex(i - 1), path.GetVertex(i)), 2.0f, 0.02f) << "gap " << i;
  }
  float last = Distance(path.GetVertex(path.VertexCount() - 2), path.GetVertex(path.VertexCount() - 1));
  EXPECT_GT(last, 0.0f);
  EXPECT_LE(last, 2.0f + 1e-3f);
  ExpectNear(path.GetPointAtDistance(path.GetLength()), {0, 0, 90}, 1e-4f);
}

TEST(BezierPathTest, AClosedPathRunsBackToItsStartAndLoopsWithoutAJump) {
  BezierPath path =
      Build({{{0, 0, 0}, {}, {}}, {{10, 0, 0}, {}, {}}, {{10, 0, 10}, {}, {}}, {{0, 0, 10}, {}, {}}}, true);
  EXPECT_TRUE(path.IsClosed());
  EXPECT_NEAR(path.GetLength(), 40.0f, 1e-3f);
  ExpectNear(path.GetPointAtDistance(40), {0, 0, 0}, 1e-3f);
  ExpectNear(path.GetPointAtDistance(35), {0, 0, 5}, 1e-3f);
  ExpectNear(path.GetPointAtDistance(45), path.GetPointAtDistance(5), 1e-3f);
  ExpectNear(path.GetDirectionAtDistance(35), {0, 0, -1}, 1e-3f);
}

TEST(BezierPathTest, RotationsKeepYUpAndNeverRoll) {
  // A climbing, winding path: forward follows the direction, the right axis stays level.
  BezierPath path = Build(
      {{{0, 0, 0}, {}, {0, 10, 30}}, {{50, 20, 60}, {-20, -5, -10}, {20, 5, 10}}, {{60, 0, 120}, {0, 0, -20}, {}}});
  for (float t = 0.0f; t <= 1.0f; t += 0.1f) {
    SCOPED_TRACE(t);
    Quat q = path.GetRotationAtTime(t);
    ExpectNear(q * Vec3::Forward(), path.GetDirectionAtTime(t), 1e-4f);
    EXPECT_NEAR((q * Vec3::Right()).y, 0.0f, 1e-4f);
    EXPECT_GT((q * Vec3::Up()).y, 0.0f);
  }
  // Straight up a 45-degree slope: pitched up by 45 degrees.
  BezierPath slope = Build({{{0, 0, 0}, {}, {}}, {{0, 10, 10}, {}, {}}});
  EXPECT_TRUE(engine::Approximately(slope.GetRotationAtDistance(5), Quat::Euler(-45, 0, 0)));
}

TEST(BezierPathTest, PathsFromTooLittleDataAnswerSafely) {
  BezierPath empty = Build({});
  EXPECT_EQ(empty.GetLength(), 0.0f);
  ExpectNear(empty.GetPointAtDistance(5), {0, 0, 0}, 0);
  EXPECT_EQ(empty.GetRotationAtTime(0.5f), Quat::Identity());

  BezierPath single = Build({{{3, 4, 5}, {}, {}}});
  EXPECT_EQ(single.GetLength(), 0.0f);
  ExpectNear(single.GetPointAtDistance(5, EndOfPathInstruction::STOP), {3, 4, 5}, 0);

  BezierPath sameTwice = Build({{{3, 4, 5}, {}, {}}, {{3, 4, 5}, {}, {}}});
  ExpectNear(sameTwice.GetPointAtTime(0.5f), {3, 4, 5}, 0);

  for (float spacing : {0.0f, -1.0f, std::nanf("")}) {
    BezierPath path = Build({{{0, 0, 0}, {}, {}}, {{10, 0, 0}, {}, {}}}, false, spacing);
    EXPECT_EQ(path.GetSpacing(), BezierPath::MIN_SPACING);
    EXPECT_NEAR(path.GetLength(), 10.0f, 1e-3f);
  }
}

}  // namespace
