// Flattening cubic segments into evenly spaced vertices, and the queries on that table.
#include "platform/motion/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Fine samples per spacing used to find where each vertex falls along a segment.
constexpr float kSamplesPerSpacing = 10.0f;
constexpr float kMinSamples = 4.0f;

struct Cubic {
  Vec3 p0, p1, p2, p3;

  Vec3 At(float t) const {
    float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
  }
  Vec3 Derivative(float t) const {
    float u = 1.0f - t;
    return (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
  }
  Vec3 SecondDerivative(float t) const {
    return (p2 - p1 * 2.0f + p0) * (6.0f * (1.0f - t)) + (p3 - p2 * 2.0f + p1) * (6.0f * t);
  }
  // The unit direction of travel. Where a handle is zero the first derivative vanishes at
  // that end; the second derivative then points the way the curve leaves (or arrives).
  Vec3 Tangent(float t) const {
    Vec3 d = Normalize(Derivative(t));
    if (SqrLength(d) > 0.0f) return d;
    d = Normalize(SecondDerivative(t) * (t < 0.5f ? 1.0f : -1.0f));
    if (SqrLength(d) > 0.0f) return d;
    return Normalize(p3 - p0);
  }
  // Between the chord and the control polygon, which bound the arc from below and above.
  float EstimateLength() const {
    return 0.5f * (Distance(p0, p3) + Distance(p0, p1) + Distance(p1, p2) + Distance(p2, p3));
  }
};

Cubic SegmentBetween(const BezierPath::ControlPoint& from, const BezierPath::ControlPoint& to) {
  return {from.position, from.position + from.outHandle, to.position + to.inHandle, to.position};
}

}  // namespace

// ---- Building ----------------------------------------------------------------------------

void BezierPath::Build(const std::vector<ControlPoint>& points, bool closed, float spacing, Vec3 up) {
  points_.clear();
  tangents_.clear();
  distances_.clear();
  closed_ = closed && points.size() >= 2;
  up_ = up;
  spacing_ = spacing >= MIN_SPACING ? spacing : MIN_SPACING;  // also catches NaN
  if (points.empty()) return;
  if (points.size() == 1) {
    AddVertex(points[0].position, Vec3::Zero());
    return;
  }
  const size_t count = points.size();
  const size_t segments = closed_ ? count : count - 1;
  float estimate = 0.0f;
  for (size_t s = 0; s < segments; ++s) estimate += SegmentBetween(points[s], points[(s + 1) % count]).EstimateLength();
  if (!std::isfinite(estimate)) {
    // Control points so far apart (or not numbers at all) that no length can be measured: a
    // path of its first point only, rather than a vertex count that is not a number.
    AddVertex(points[0].position, Vec3::Zero());
    return;
  }
  if (estimate / spacing_ > static_cast<float>(MAX_VERTICES)) spacing_ = estimate / static_cast<float>(MAX_VERTICES);
  const size_t expected = static_cast<size_t>(estimate / spacing_) + 2;
  points_.reserve(expected);
  tangents_.reserve(expected);
  distances_.reserve(expected);

  Cubic first = SegmentBetween(points[0], points[1]);
  AddVertex(first.p0, first.Tangent(0.0f));
  float sinceLast = 0.0f;
  for (size_t s = 0; s < segments; ++s) AddSegment(points[s], points[(s + 1) % count], sinceLast);

  // The end is always a vertex; one that would sit on top of the last spaced vertex replaces it.
  Cubic last = SegmentBetween(points[segments - 1], points[segments % count]);
  if (points_.size() > 1 && Distance(points_.back(), last.p3) < 1e-3f * spacing_) {
    points_.pop_back();
    tangents_.pop_back();
    distances_.pop_back();
  }
  AddVertex(last.p3, last.Tangent(1.0f));
}

void BezierPath::AddSegment(const ControlPoint& from, const ControlPoint& to, float& sinceLast) {
  // `sinceLast` carries the distance walked since the last vertex across segment joins, so
  // the spacing stays even along the whole path.
  const Cubic c = SegmentBetween(from, to);
  const int samples =
      static_cast<int>(std::ceil(std::max(kMinSamples, c.EstimateLength() / spacing_ * kSamplesPerSpacing)));
  Vec3 previous = c.p0;
  float previousT = 0.0f;
  for (int i = 1; i <= samples; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(samples);
    const Vec3 p = c.At(t);
    float step = Distance(previous, p);
    while (step > 1e-7f && sinceLast + step >= spacing_) {
      const float tv = previousT + (t - previousT) * ((spacing_ - sinceLast) / step);
      const Vec3 v = c.At(tv);
      AddVertex(v, c.Tangent(tv));
      previous = v;
      previousT = tv;
      step = Distance(previous, p);
      sinceLast = 0.0f;
    }
    sinceLast += step;
    previous = p;
    previousT = t;
  }
}

void BezierPath::AddVertex(Vec3 point, Vec3 tangent) {
  distances_.push_back(points_.empty() ? 0.0f : distances_.back() + Distance(points_.back(), point));
  points_.push_back(point);
  tangents_.push_back(tangent);
}

// ---- Queries -----------------------------------------------------------------------------

float BezierPath::ApplyRule(float time, EndOfPathInstruction rule) const {
  if (std::isnan(time)) return 0.0f;
  if (time >= 0.0f && time <= 1.0f) return time;
  switch (rule) {
    case EndOfPathInstruction::LOOP: {
      // Whole laps land on the end, not back on the start: the point at the length is the end.
      float wrapped = time - std::floor(time);
      return wrapped == 0.0f && time > 0.0f ? 1.0f : wrapped;
    }
    case EndOfPathInstruction::REVERSE: {
      float wrapped = std::fmod(time, 2.0f);
      if (wrapped < 0.0f) wrapped += 2.0f;
      return wrapped <= 1.0f ? wrapped : 2.0f - wrapped;
    }
    case EndOfPathInstruction::STOP: break;
  }
  return Clamp01(time);
}

BezierPath::Spot BezierPath::Locate(float time) const {
  if (points_.size() < 2) return {0, 0.0f};
  const float distance = time * distances_.back();
  // The last vertex whose distance is not beyond the one asked for.
  auto above = std::upper_bound(distances_.begin(), distances_.end(), distance);
  size_t index = above == distances_.begin() ? 0 : static_cast<size_t>(above - distances_.begin()) - 1;
  index = std::min(index, points_.size() - 2);
  const float span = distances_[index + 1] - distances_[index];
  const float fraction = span > 0.0f ? Clamp01((distance - distances_[index]) / span) : 0.0f;
  return {index, fraction};
}

Vec3 BezierPath::PointAt(Spot spot) const {
  if (points_.empty()) return Vec3::Zero();
  if (points_.size() == 1) return points_[0];
  return LerpUnclamped(points_[spot.index], points_[spot.index + 1], spot.fraction);
}

Vec3 BezierPath::DirectionAt(Spot spot) const {
  if (points_.size() < 2) return tangents_.empty() ? Vec3::Zero() : tangents_[0];
  Vec3 d = Normalize(LerpUnclamped(tangents_[spot.index], tangents_[spot.index + 1], spot.fraction));
  return SqrLength(d) > 0.0f ? d : tangents_[spot.index];
}

Vec3 BezierPath::GetPointAtTime(float time, EndOfPathInstruction rule) const {
  return PointAt(Locate(ApplyRule(time, rule)));
}

Vec3 BezierPath::GetDirectionAtTime(float time, EndOfPathInstruction rule) const {
  return DirectionAt(Locate(ApplyRule(time, rule)));
}

Quat BezierPath::GetRotationAtTime(float time, EndOfPathInstruction rule) const {
  return Quat::LookRotation(GetDirectionAtTime(time, rule), up_);
}

Vec3 BezierPath::GetPointAtDistance(float distance, EndOfPathInstruction rule) const {
  const float length = GetLength();
  return GetPointAtTime(length > 0.0f ? distance / length : 0.0f, rule);
}

Vec3 BezierPath::GetDirectionAtDistance(float distance, EndOfPathInstruction rule) const {
  const float length = GetLength();
  return GetDirectionAtTime(length > 0.0f ? distance / length : 0.0f, rule);
}

Quat BezierPath::GetRotationAtDistance(float distance, EndOfPathInstruction rule) const {
  const float length = GetLength();
  return GetRotationAtTime(length > 0.0f ? distance / length : 0.0f, rule);
}

}  // namespace engine
