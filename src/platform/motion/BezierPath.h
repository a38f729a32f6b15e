// A path of cubic Bezier segments through anchors with handles, flattened once into a table of
// vertices spaced evenly along the curve. Queries by distance or by time (a fraction 0..1 of
// the length) are a binary search in that table and an interpolation; they allocate nothing.
// The length is measured along the table, so the point at the length is the path's end.
//
// Rotations look along the path's direction with the build's up axis (world y by default) as
// up; on REVERSE they still look the path's own way, not the way a traveller is going.
#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/data/FieldVisitor.h"
#include "platform/motion/EndOfPathInstruction.h"

#include <cstddef>
#include <vector>

namespace engine {

class BezierPath {
 public:
  // One anchor with its two handles, each an offset from the anchor: `inHandle` bends the
  // segment arriving at it, `outHandle` the one leaving it. Zero handles give straight lines.
  struct ControlPoint {
    Vec3 position;
    Vec3 inHandle;
    Vec3 outHandle;

    void Fields(FieldVisitor& v) {
      v("position", position);
      v("inHandle", inHandle);
      v("outHandle", outHandle);
    }
  };

  static constexpr float DEFAULT_SPACING = 1.0f;
  static constexpr float MIN_SPACING = 0.01f;
  // Bad data must not build a table of unbounded size: past this the spacing is widened.
  static constexpr size_t MAX_VERTICES = 1'000'000;

  BezierPath() = default;

  // Flattens the curve through `points` (a closed path also runs from the last back to the
  // first) into vertices `spacing` apart. Fewer than two points give a path of no length.
  void Build(const std::vector<ControlPoint>& points, bool closed, float spacing, Vec3 up = Vec3::Up());

  float GetLength() const { return distances_.empty() ? 0.0f : distances_.back(); }
  bool IsClosed() const { return closed_; }

  Vec3 GetPointAtDistance(float distance, EndOfPathInstruction rule = EndOfPathInstruction::LOOP) const;
  Vec3 GetPointAtTime(float time, EndOfPathInstruction rule = EndOfPathInstruction::LOOP) const;
  // The unit direction of travel along the path.
  Vec3 GetDirectionAtDistance(float distance, EndOfPathInstruction rule = EndOfPathInstruction::LOOP) const;
  Vec3 GetDirectionAtTime(float time, EndOfPathInstruction rule = EndOfPathInstruction::LOOP) const;
  Quat GetRotationAtDistance(float distance, EndOfPathInstruction rule = EndOfPathInstruction::LOOP) const;
  Quat GetRotationAtTime(float time, EndOfPathInstruction rule = EndOfPathInstruction::LOOP) const;

  // The vertex table, for guides and tools.
  size_t VertexCount() const { return points_.size(); }
  Vec3 GetVertex(size_t index) const { return points_[index]; }
  float GetSpacing() const { return spacing_; }

 private:
  // Where a query lands: between vertex `index` and the next, `fraction` of the way.
  struct Spot {
    size_t index;
    float fraction;
  };

  float ApplyRule(float time, EndOfPathInstruction rule) const;
  Spot Locate(float time) const;
  Vec3 PointAt(Spot spot) const;
  Vec3 DirectionAt(Spot spot) const;
  void AddSegment(const ControlPoint& from, const ControlPoint& to, float& sinceLast);
  void AddVertex(Vec3 point, Vec3 tangent);

  std::vector<Vec3> points_;
  std::vector<Vec3> tangents_;
  std::vector<float> distances_;  // along the table from the first vertex
  float spacing_ = DEFAULT_SPACING;
  bool closed_ = false;
  Vec3 up_ = Vec3::Up();
};

}  // namespace engine
