// Math types: the Euler order, quaternions, colours, boxes, rounding and text formats.
#include "platform/core/Bounds.h"
#include "platform/core/Color.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Quat.h"
#include "platform/core/TextFormat.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using testing_support::ExpectNear;

using engine::Quat;
using engine::Vec3;

// Checks the math types against worked values: rotations first, then colours, boxes, rounding and
// text formats. The Euler tests build on one rule, that a rotation is the product of the turns
// about y, x and z in that written order. This first test compares vectors within a tolerance; the
// next two write the product out by hand and demand identical bits from Quat::Euler, because its
// short cuts must not alter any result. The tests share no state and can run in any order.
TEST(EulerTest, AnglesApplyAboutZThenXThenYAboutFixedAxes) {
  Quat q = Quat::Euler(90, 90, 90);
  Quat expected =
      Quat::AngleAxis(90, Vec3::Up()) * Quat::AngleAxis(90, Vec3::Right()) * Quat::AngleAxis(90, Vec3::Forward());
  Vec3 p{1, 2, 3};
  ExpectNear(q * p, expected * p);
  // z first: right turns to up; then x: up turns to forward; then y: forward turns to right.
  ExpectNear(q * Vec3::Right(), Vec3::Right());
}

// Zero turns skip their sine; the result must keep every bit, the sign of each zero included.
TEST(EulerTest, ZeroTurnsGiveTheSameBitsAsTheirSinesWould) {
  // Builds one axis turn the long way, with no special case for zero. The sine of -0.0 is -0.0, so
  // the sign of a zero angle travels on into the products.
  auto turn = [](float degrees, Vec3 axis) {
    float half = degrees * engine::kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return Quat{axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
  };
  // Comparing floats with == would take 0.0 and -0.0 for equal; comparing their bits tells them
  // apart.
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  const Vec3 cases[] = {{0, 0, 0},  {-0.0f, 0, 0}, {0, -0.0f, 0}, {0, 0, -0.0f},  {-0.0f, -0.0f, -0.0f},
                        {30, 0, 0}, {0, -45, 0},   {0, 0, 200},   {-0.0f, 90, 0}, {10, -0.0f, -30}};
  for (Vec3 e : cases) {
    // Float products round at each step, so the factors must be grouped and ordered just like this
    // for the bits to agree.
    Quat expected = turn(e.y, Vec3::Up()) * turn(e.x, Vec3::Right()) * turn(e.z, Vec3::Forward());
    Quat q = Quat::Euler(e);
    EXPECT_EQ(bits(q.x), bits(expected.x)) << e.x << " " << e.y << " " << e.z;
    EXPECT_EQ(bits(q.y), bits(expected.y)) << e.x << " " << e.y << " " << e.z;
    EXPECT_EQ(bits(q.z), bits(expected.z)) << e.x << " " << e.y << " " << e.z;
    EXPECT_EQ(bits(q.w), bits(expected.w)) << e.x << " " << e.y << " " << e.z;
  }
}

// A heading alone takes a short cut past the products; it must give their bits for every
// heading, near the half and whole turns too, where the sine or the cosine changes sign.
TEST(EulerTest, AHeadingAloneGivesTheSameBitsAsTheFullProducts) {
  auto turn = [](float degrees, Vec3 axis) {
    float half = degrees * engine::kDeg2Rad * 0.5f;
    // A zero half angle stands in for its own sine, sign included. This also covers 1e-45f, which
    // is not zero itself but whose half angle in radians is too small for a float and becomes
    // zero.
    float s = half == 0.0f ? half : std::sin(half);
    float c = half == 0.0f ? 1.0f : std::cos(half);
    return Quat{axis.x * s, axis.y * s, axis.z * s, c};
  };
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  std::vector<float> headings = {0.0f,   -0.0f,   1e-30f, -1e-30f, 1e-45f, -1e-45f, 180.0f, -180.0f,
                                 360.0f, -360.0f, 540.0f, 720.0f,  1e6f,   -1e6f,   3e38f,  -3e38f};
  // Takes the 64 nearest floats on either side of each base, 896 headings in all, where rounding
  // could tip a sign.
  for (float base : {0.0f, 180.0f, -180.0f, 360.0f, -360.0f, 540.0f, 720.0f}) {
    float below = base;
    float above = base;
    for (int i = 0; i < 64; ++i) {
      below = std::nextafter(below, -1e9f);
      above = std::nextafter(above, 1e9f);
      headings.push_back(below);
      headings.push_back(above);
    }
  }
  // Sweeps from -2740 to 2740 degrees, more than seven full turns each way.
  for (int i = -200000; i <= 200000; ++i) headings.push_back(static_cast<float>(i) * 0.0137f);
  for (float y : headings) {
    Quat expected = turn(y, Vec3::Up()) * turn(0.0f, Vec3::Right()) * turn(0.0f, Vec3::Forward());
    Quat q = Quat::Euler(0.0f, y, 0.0f);
    // ASSERT stops at the first wrong heading; with some 400,000 of them, EXPECT could bury it in
    // output.
    ASSERT_EQ(bits(q.x), bits(expected.x)) << y;
    ASSERT_EQ(bits(q.y), bits(expected.y)) << y;
    ASSERT_EQ(bits(q.z), bits(expected.z)) << y;
    ASSERT_EQ(bits(q.w), bits(expected.w)) << y;
  }
}

TEST(EulerTest, ExtractionGivesBackTheSameRotation) {
  const Vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {-20, 170, 5}, {89, 10, 20}, {0, 270, 0}, {10, -90, 180}};
  for (Vec3 e : cases) {
    Quat q = Quat::Euler(e);
    Vec3 back = q.EulerAngles();
    // Extracted angles lie from 0 up to but not including 360, so the -20 put in cannot come back
    // as -20.
    for (float a : {back.x, back.y, back.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    // Different angles can describe the same turn, so the rotations are compared by what they do
    // to a vector, not by their angles.
    ExpectNear(Quat::Euler(back) * Vec3{1, 2, 3}, q * Vec3{1, 2, 3}, 1e-3f);
  }
}

// The heading alone, as steering reads it every frame, is the same number, straight up or down too.
TEST(EulerTest, TheHeadingAloneIsTheExtractedTurnAboutUp) {
  const Vec3 cases[] = {{0, 0, 0},      {30, 45, 60}, {-20, 170, 5}, {0, -0.0f, 0},
                        {10, -90, 180}, {90, 30, 0},  {-90, 10, 0}};
  for (Vec3 e : cases) {
    Quat q = Quat::Euler(e);
    // Exact equality is meant here: both ways of reading the heading must give the same number,
    // not just a close one.
    EXPECT_EQ(q.Heading(), q.EulerAngles().y) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(QuatTest, LookRotationAndSlerp) {
  Quat look = Quat::LookRotation({1, 0, 0}, Vec3::Up());
  ExpectNear(look * Vec3::Forward(), {1, 0, 0});
  // Halfway from no turn to 90 degrees about y is 45 degrees about y.
  Quat half = engine::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 0.5f);
  ExpectNear(half.EulerAngles(), {0, 45, 0}, 1e-3f);
  EXPECT_NEAR(engine::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90.0f, 1e-3f);
}

TEST(ColorTest, HtmlNotation) {
  struct Case {
    const char* text;
    bool ok;
    engine::Color color;
  };
  // Three digits stand for six with each one doubled, a missing alpha means 1, and 80 in hex is
  // 128 of 255. A wrong digit or a wrong number of digits gives no value at all.
  const Case cases[] = {
      {"#FF0000", true, {1, 0, 0, 1}},
      {"#00ff0080", true, {0, 1, 0, 128.0f / 255.0f}},
      {"#F00", true, {1, 0, 0, 1}},
      {"red", true, {1, 0, 0, 1}},
      {"#GG0000", false, {}},
      {"#12345", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    auto parsed = engine::ParseHtmlColor(c.text);
    EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
    // EXPECT_EQ does not end the test, so a failed parse must be kept from being dereferenced
    // here.
    if (parsed && c.ok) {
      EXPECT_NEAR(parsed->r, c.color.r, 1e-6f) << c.text;
      EXPECT_NEAR(parsed->g, c.color.g, 1e-6f) << c.text;
      EXPECT_NEAR(parsed->a, c.color.a, 1e-6f) << c.text;
    }
  }
}

TEST(BoundsTest, EncapsulateAndContain) {
  // The second argument is the full size: 2 reaches 1 to each side of the centre. The surface
  // counts as inside, so 1 is contained and 1.01 is not.
  engine::Bounds b({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(b.Contains({1, 1, 1}));
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
  // In x the box grows from -1..1 to -1..3, which moves the centre to 1 and makes the half size 2.
  b.Encapsulate(Vec3{3, 0, 0});
  ExpectNear(b.center, {1, 0, 0});
  ExpectNear(b.Extents(), {2, 1, 1});
  // This box reaches up to 5 + 0.5 in y and lies within the old one in x and z, so only the y of
  // the maximum changes.
  b.Encapsulate(engine::Bounds({0, 5, 0}, {1, 1, 1}));
  ExpectNear(b.Max(), {3, 5.5f, 1});
}

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
  // These halves are exact in a float, so they are true ties: 12.5 goes down to 12 and 13.5 up to
  // 14.
  const std::pair<float, float> cases[] = {{12.5f, 12}, {13.5f, 14}, {0.5f, 0}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}};
  for (auto [value, expected] : cases) EXPECT_EQ(engine::RoundHalfEven(value), expected) << value;
}

TEST(TextFormatTest, CompositeFormats) {
  EXPECT_EQ(engine::Format("{0}", 12.5f), "12.5");
  EXPECT_EQ(engine::Format("{0}", 3.0f), "3");
  // 2.5 and 1.25 are exact in binary, so both are real ties and go to the even digit, giving 2 and
  // 1.2.
  EXPECT_EQ(engine::Format("{0:F0}", 2.5), "2");
  EXPECT_EQ(engine::Format("{0:F1}", 1.25), "1.2");
  // The number before the colon picks the argument, so {1:000} takes the 7 and pads it to three
  // digits.
  EXPECT_EQ(engine::Format("{1:000} of {0}", 30, 7), "007 of 30");
  // Doubled braces print one brace each, and the innermost pair is the placeholder.
  EXPECT_EQ(engine::Format("{{{0}}}", "x"), "{x}");
  EXPECT_EQ(engine::Format("Stage {0}", 4), "Stage 4");
}

}  // namespace
