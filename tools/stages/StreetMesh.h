// The street as meshes that follow the stage path: the centre line sampled densely where it
// bends or slopes and sparsely where it runs straight, and strips across it (the road, its
// edge lines, kerbs, pavements and the embankment walls down to the ground), each strip a
// ribbon of quads between two points of the street's cross-section.
#pragma once

#include "platform/core/Vec3.h"
#include "platform/motion/BezierPath.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace stages {

// One cut across the street: where its centre is, which way it runs (level), and whether the
// road surface is laid there (the ending's bonus zone has its own floor between the kerbs).
struct StreetSample {
  engine::Vec3 point;
  engine::Vec3 forward;
  engine::Vec3 right;
  float distance = 0.0f;
  bool road = true;
};

// A point of the cross-section: sideways from the centre, and up from the road surface (or,
// with `ground`, at the ground's height).
struct Profile {
  float x = 0.0f;
  float y = 0.0f;
  bool ground = false;
};

// A number kept to 0.01 (so the files hold "12.34", not a float's long form), and a point so kept.
double Hundredths(double v);
nlohmann::ordered_json Point(engine::Vec3 v);
// A level tool's result written with the same two decimals.
nlohmann::ordered_json Rounded(const nlohmann::json& j);

// The centre line from a little behind the path's start, along the path, and on through the
// ending's bonus zone (`endingLength` beyond `endingOrigin`, heading `endingForward`).
std::vector<StreetSample> SampleStreet(const engine::BezierPath& path, engine::Vec3 endingOrigin,
                                       engine::Vec3 endingForward, float endingLength);

// The cut at `distance` along the line, between the two cuts around it (at least two cuts).
StreetSample Interpolate(const std::vector<StreetSample>& samples, float distance);
// The same line at an even spacing, for placing things beside the street.
std::vector<StreetSample> EvenStreet(const std::vector<StreetSample>& samples, float spacing);

class MeshBuilder {
 public:
  explicit MeshBuilder(float groundY) : groundY_(groundY) {}

  // A ribbon from cross-section point `a` to `b` along `samples`, facing `outward` (sideways
  // and up parts, in the street's frame). `roadOnly` lays it only where the road is.
  void Strip(const std::vector<StreetSample>& samples, Profile a, Profile b, float outwardX, float outwardY,
             bool roadOnly);
  // One flat quad lying on the street from distance `from` to `to`, between x0 and x1, `lift`
  // above it.
  void Dash(const std::vector<StreetSample>& samples, float from, float to, float x0, float x1, float lift);

  // {"type": "Mesh", "vertices": [...], "triangles": [...]}, vertices to 0.01 units.
  nlohmann::ordered_json ToJson() const;

 private:
  engine::Vec3 At(const StreetSample& s, Profile p) const;
  uint32_t Add(engine::Vec3 v);
  // Two triangles a-b-c, a-c-d, wound so their front faces `outward`.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, engine::Vec3 outward);

  float groundY_;
  std::vector<engine::Vec3> vertices_;
  std::vector<uint32_t> triangles_;
};

}  // namespace stages
