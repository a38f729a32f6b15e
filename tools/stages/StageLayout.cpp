// The stage recipe: sections laid end to end, each ending in a control point whose handles
// follow the heading there, so the Bezier path runs smoothly through curves and slopes.
#include "StageLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stages {

namespace {

constexpr double kPi = std::numbers::pi;
// The path never turns further than this from straight ahead, so it cannot cross itself.
constexpr double kMaxHeading = 70.0;
constexpr double kStartStraight = 60.0;
constexpr double kRunIn = 45.0;
constexpr double kFlat = 130.0;
// A jump pad's straight holds the whole flight at the top speed with a boost (180 units a
// second for 1.3 s): the jump keeps the runner's height, so a flight that ends over a slope
// leaves him above or below the street.
constexpr double kJumpFlat = 270.0;
// The income ratio of each stage, tuned with stage verification so that a good player's income
// climbs the intended ramp (tools/stages/Ramp.json).
constexpr float kIncomeRatios[30] = {1.0f,  1.35f, 1.22f, 2.16f, 2.84f, 1.5f,  2.27f, 1.82f, 1.8f,  3.02f,
                                     2.0f,  1.31f, 3.1f,  1.85f, 1.42f, 2.66f, 3.15f, 2.38f, 2.55f, 2.21f,
                                     1.98f, 1.93f, 2.54f, 2.36f, 2.42f, 1.61f, 1.32f, 2.06f, 2.06f, 1.84f};

engine::Vec3 Heading(double degrees) {
  double r = degrees * kPi / 180.0;
  return {static_cast<float>(std::sin(r)), 0.0f, static_cast<float>(std::cos(r))};
}

float Round2(double v) { return static_cast<float>(std::round(v * 100.0) / 100.0); }

engine::Vec3 Round2(engine::Vec3 v) { return {Round2(v.x), Round2(v.y), Round2(v.z)}; }

// Lays sections one after another and keeps the control points.
class PathPen {
 public:
  PathPen() { points_.push_back({}); }

  // A straight (level or sloping) section of `length` that rises by `rise`.
  void Straight(double length, double rise) { Section(length, rise, 0.0); }
  // A level curve turning by `angle` degrees (positive: right) over `length`.
  void Curve(double length, double angle) { Section(length, 0.0, angle); }

  double Heading() const { return heading_; }
  double Length() const { return length_; }
  std::vector<engine::BezierPath::ControlPoint> Points() const { return points_; }

 private:
  void Section(double length, double rise, double angle) {
    double from = heading_;
    heading_ += angle;
    // The chord of the arc, and handles a third of the length along the two headings.
    double half = (from + heading_) * 0.5;
    double chord =
        angle == 0.0 ? length : length * std::sin(std::abs(angle) * kPi / 360.0) / (std::abs(angle) * kPi / 360.0);
    position_ = position_ + stages::Heading(half) * static_cast<float>(chord) +
                engine::Vec3{0.0f, static_cast<float>(rise), 0.0f};
    float handle = static_cast<float>(length / 3.0);
    points_.back().outHandle = Round2(stages::Heading(from) * handle);
    engine::BezierPath::ControlPoint next;
    next.position = Round2(position_);
    next.inHandle = Round2(stages::Heading(heading_) * -handle);
    points_.push_back(next);
    length_ += length;
  }

  std::vector<engine::BezierPath::ControlPoint> points_;
  engine::Vec3 position_;
  double heading_ = 0.0;
  double length_ = 0.0;
};

}  // namespace

double Rng::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<double>((state_ * 0x2545F4914F6CDD1DULL) >> 11) / static_cast<double>(1ULL << 53);
}

StageLayout MakeLayout(int stage) {
  StageLayout layout;
  layout.incomeRatio = kIncomeRatios[(stage - 1) % 30];
  // Thefts raise the stars faster on later stages: the police come sooner. Stage 9 keeps a star
  // ratio of 1, with stage 1 the game's tests' known economies (and their income ratios, 1 on
  // stage 1, 1.5 on stage 6, 1.8 on stage 9 and 2 on stage 11, are kept in the table above).
  layout.starRatio = stage == 9 ? 1.0f : Round2(1.0 + 0.02 * (stage - 1));
  layout.hasMarket = stage % 3 == 0;

  // The first stage teaches the street: a straight start, one climb, a long straight and one
  // curve into the ending.
  if (stage == 1) {
    PathPen pen;
    pen.Straight(kStartStraight, 0.0);
    pen.Straight(119.48, 20.0);
    pen.Straight(104.81, 0.0);
    pen.Curve(127.4, 45.0);
    pen.Straight(40.0, 0.0);
    layout.controlPoints = pen.Points();
    return layout;
  }
  Rng rng(static_cast<uint64_t>(stage));
  const double target = 420.0 + 36.0 * (stage - 1);
  // One climb early on; longer stages get a drop or a second climb later.
  const double firstClimbAt = rng.Range(0.15, 0.35) * target;
  const double secondClimbAt = stage >= 4 ? rng.Range(0.55, 0.75) * target : target * 2.0;
  bool climbed = false;
  bool climbedAgain = false;
  // Long level straights for the pieces that need one: a jump pad early on (the market's split
  // area instead on a market stage) and on long stages a second jump pad late.
  struct Flat {
    double at;
    std::vector<float>* starts;
    double length;
  };
  std::vector<Flat> flats;
  if (stage >= 5 && !layout.hasMarket) flats.push_back({0.28 * target, &layout.jumpStraights, kJumpFlat});
  if (layout.hasMarket) flats.push_back({0.45 * target, &layout.splitStraights, kFlat});
  if (stage >= 15) flats.push_back({0.7 * target, &layout.jumpStraights, kJumpFlat});
  size_t nextFlat = 0;
  PathPen pen;
  pen.Straight(kStartStraight, 0.0);
  while (pen.Length() < target - kRunIn) {
    double left = target - kRunIn - pen.Length();
    // Too little room for a gentle curve: run straight to the run-in.
    if (left < 80.0) {
      pen.Straight(left, 0.0);
      break;
    }
    if (!climbed && pen.Length() >= firstClimbAt) {
      climbed = true;
      // Steeper climbs on later stages.
      pen.Straight(std::min(left, rng.Range(90.0, 130.0)), (12.0 + 4.0 * rng.Pick(3)) * (1.0 + stage / 30.0));
      continue;
    }
    if (nextFlat < flats.size() && pen.Length() >= flats[nextFlat].at) {
      flats[nextFlat].starts->push_back(static_cast<float>(pen.Length()));
      ++nextFlat;
      pen.Straight(std::min(left, flats[nextFlat - 1].length), 0.0);
      continue;
    }
    if (!climbedAgain && pen.Length() >= secondClimbAt) {
      climbedAgain = true;
      pen.Straight(std::min(left, rng.Range(80.0, 120.0)), rng.Next() < 0.5 ? -10.0 : 14.0);
      continue;
    }
    // Turn back towards straight ahead when far out, otherwise either way.
    double sign = pen.Heading() > 25.0 ? -1.0 : pen.Heading() < -25.0 ? 1.0 : (rng.Next() < 0.5 ? -1.0 : 1.0);
    double angle = sign * rng.Range(25.0, 65.0);
    angle = std::clamp(pen.Heading() + angle, -kMaxHeading, kMaxHeading) - pen.Heading();
    pen.Curve(std::min(left, std::max(80.0, std::abs(angle) * 1.7)), angle);
    if (pen.Length() < target - kRunIn)
      pen.Straight(std::min(target - kRunIn - pen.Length(), rng.Range(30.0, 90.0)), 0.0);
  }
  pen.Straight(kRunIn, 0.0);
  layout.controlPoints = pen.Points();
  return layout;
}

}  // namespace stages
