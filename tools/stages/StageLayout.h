// The shape and balance of one placeholder stage, worked out from its number alone: the path's
// control points (a straight start, curves both ways, one or two climbs or drops, long level
// straights where jump pads and split areas go, a straight run-in to the ending), the two
// balance ratios, and whether it carries sell and split areas.
// Later stages are longer; every stage differs in its curves, climbs and ratios.
#pragma once

#include "platform/motion/BezierPath.h"

#include <cstdint>
#include <vector>

namespace stages {

// A small repeatable random source, so every machine makes the same stages.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {}
  // A number in [0, 1).
  double Next();
  double Range(double from, double to) { return from + (to - from) * Next(); }
  int Pick(int count) { return static_cast<int>(Next() * count) % count; }

 private:
  uint64_t state_;
};

struct StageLayout {
  std::vector<engine::BezierPath::ControlPoint> controlPoints;
  float incomeRatio = 1.0f;
  float starRatio = 1.0f;
  // Stalls left and right, a spare left stall switched off, and a split area.
  bool hasMarket = false;
  // Where the long level straights start, by distance along the path as laid (the built path's
  // length differs a little): those for jump pads and the one for the market's split area.
  std::vector<float> jumpStraights;
  std::vector<float> splitStraights;
};

StageLayout MakeLayout(int stage);

}  // namespace stages
