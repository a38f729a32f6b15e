// Sampling the street's centre line and building its ribbons.
#include "StreetMesh.h"

#include <algorithm>
#include <cmath>

namespace stages {

namespace {

using engine::EndOfPathInstruction;
using engine::Vec3;

// The lobby camera looks back down the street from in front of the runner.
constexpr float kBehindStart = 150.0f;
constexpr float kWalk = 2.0f;
// Even a dead straight stretch gets a cut at this distance from the last one.
constexpr float kLongestStep = 12.0f;
// A new cut once the street has turned or tilted this much (as a cosine: about 3 degrees).
constexpr float kBendCosine = 0.9986f;

Vec3 Flat(Vec3 v) { return engine::Normalize(Vec3{v.x, 0.0f, v.z}); }

// The heading is levelled and made unit length, so a sideways offset is measured horizontally at
// its full width even where the street climbs.
StreetSample Cut(Vec3 point, Vec3 forward, float distance, bool road) {
  Vec3 flat = Flat(forward);
  return {point, flat, engine::Cross(Vec3::Up(), flat), distance, road};
}

}  // namespace

// For example, -0.004 rounds to negative zero, which compares equal to 0.0 and so comes back as
// plain 0.0.
double Hundredths(double v) {
  double r = std::round(v * 100.0) / 100.0;
  return r == 0.0 ? 0.0 : r;  // no "-0.0" in the files
}

nlohmann::ordered_json Point(Vec3 v) {
  // Three numbers in braces become a JSON array, in the order x, y, z.
  return {Hundredths(static_cast<double>(v.x)), Hundredths(static_cast<double>(v.y)),
          Hundredths(static_cast<double>(v.z))};
}

nlohmann::ordered_json Rounded(const nlohmann::json& j) {
  using json = nlohmann::ordered_json;
  if (j.is_number_float()) return Hundredths(j.get<double>());
  if (j.is_object()) {
    json out = json::object();
    for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = Rounded(*it);
    return out;
  }
  if (j.is_array()) {
    json out = json::array();
    for (const auto& v : j) out.push_back(Rounded(v));
    return out;
  }
  // Integers, strings, booleans and null keep their value; the trip through text only carries them
  // over to the ordered JSON type.
  return json::parse(j.dump());
}

std::vector<StreetSample> SampleStreet(const engine::BezierPath& path, Vec3 endingOrigin, Vec3 endingForward,
                                       float endingLength) {
  std::vector<StreetSample> out;
  const float length = path.GetLength();
  const Vec3 start = path.GetPointAtDistance(0.0f, EndOfPathInstruction::STOP);
  const Vec3 startDir = path.GetDirectionAtDistance(0.0f, EndOfPathInstruction::STOP);
  // This cut lies at the start's height, and its distance is negative so that 0 stays at the
  // path's own start.
  out.push_back(Cut(start - Flat(startDir) * kBehindStart, startDir, -kBehindStart, true));
  Vec3 lastDir = path.GetDirectionAtDistance(0.0f, EndOfPathInstruction::STOP);
  float lastAt = 0.0f;
  out.push_back(Cut(start, lastDir, 0.0f, true));
  for (float d = kWalk; d < length; d += kWalk) {
    Vec3 dir = path.GetDirectionAtDistance(d, EndOfPathInstruction::STOP);
    // The heading is compared with the last kept cut, not the last step, so a gentle bend adds up
    // until it earns a cut. On a straight the cuts fall at 12, 24, 36.
    if (d - lastAt < kLongestStep && engine::Dot(dir, lastDir) > kBendCosine) continue;
    out.push_back(Cut(path.GetPointAtDistance(d, EndOfPathInstruction::STOP), dir, d, true));
    lastDir = dir;
    lastAt = d;
  }
  const Vec3 end = path.GetPointAtDistance(length, EndOfPathInstruction::STOP);
  out.push_back(Cut(end, path.GetDirectionAtDistance(length, EndOfPathInstruction::STOP), length, true));
  // The short run-in to the ending is road; the ending's bonus zone is not.
  const float gap = engine::Distance(end, endingOrigin);
  // Adding the straight-line gap keeps distances from falling along the line, which the search in
  // Interpolate relies on.
  out.push_back(Cut(endingOrigin, endingForward, length + gap, true));
  out.back().road = false;
  // The heading is used as given here, so it must be unit length for the point to agree with its
  // distance.
  out.push_back(Cut(endingOrigin + endingForward * endingLength, endingForward, length + gap + endingLength, false));
  return out;
}

StreetSample Interpolate(const std::vector<StreetSample>& samples, float distance) {
  // Leaving out the first and last cuts means there are always two cuts to work between. With cuts
  // at 0, 12 and 24, distance 15 lies between 12 and 24 with t = 0.25. A distance beyond either
  // end extends the nearest segment in a straight line.
  auto next = std::lower_bound(samples.begin() + 1, samples.end() - 1, distance,
                               [](const StreetSample& s, float d) { return s.distance < d; });
  const StreetSample& a = *(next - 1);
  const StreetSample& b = *next;
  float span = b.distance - a.distance;
  // Two cuts may share a distance, as when the ending begins exactly at the path's end.
  float t = span > 0.0f ? (distance - a.distance) / span : 0.0f;
  return Cut(engine::LerpUnclamped(a.point, b.point, t), engine::LerpUnclamped(a.forward, b.forward, t), distance,
             a.road);
}

std::vector<StreetSample> EvenStreet(const std::vector<StreetSample>& samples, float spacing) {
  std::vector<StreetSample> out;
  // The spacing must be above zero or the loop does not end. The last cut can fall short of the
  // line's end by less than one spacing.
  for (float d = samples.front().distance; d <= samples.back().distance; d += spacing) {
    out.push_back(Interpolate(samples, d));
  }
  return out;
}

Vec3 MeshBuilder::At(const StreetSample& s, Profile p) const {
  Vec3 v = s.point + s.right * p.x + Vec3::Up() * p.y;
  // The height is replaced, not offset, so a wall's foot stays level while the street above it
  // rises and falls.
  if (p.ground) v.y = groundY_;
  return v;
}

uint32_t MeshBuilder::Add(Vec3 v) {
  vertices_.push_back(v);
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outward) {
  Vec3 face = engine::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
  // The corners run round the edge, so swapping b and d turns both triangles over without changing
  // the shape.
  if (engine::Dot(face, outward) < 0.0f) std::swap(b, d);
  triangles_.insert(triangles_.end(), {a, b, c, a, c, d});
}

void MeshBuilder::Strip(const std::vector<StreetSample>& samples, Profile a, Profile b, float outwardX, float outwardY,
                        bool roadOnly) {
  bool open = false;
  uint32_t lastA = 0;
  uint32_t lastB = 0;
  for (const StreetSample& s : samples) {
    // A road-only strip ends at the last cut that still has road.
    if (roadOnly && !s.road) break;
    uint32_t va = Add(At(s, a));
    uint32_t vb = Add(At(s, b));
    // The first cut has nothing to join to; after that each cut shares its two vertices with the
    // quads before and after it.
    if (open) Quad(lastA, va, vb, lastB, s.right * outwardX + Vec3::Up() * outwardY);
    lastA = va;
    lastB = vb;
    open = true;
  }
}

// The dash bends with the road at every cut inside it, so it never dips under the surface.
void MeshBuilder::Dash(const std::vector<StreetSample>& samples, float from, float to, float x0, float x1, float lift) {
  std::vector<StreetSample> piece = {Interpolate(samples, from)};
  for (const StreetSample& s : samples) {
    // Both comparisons are strict, because a cut exactly at either end would repeat that end and
    // make a quad of no length. With cuts at 0, 12 and 24, a dash from 10 to 14 is built from 10,
    // 12 and 14.
    if (s.distance > from && s.distance < to) piece.push_back(s);
  }
  piece.push_back(Interpolate(samples, to));
  Strip(piece, {x0, lift}, {x1, lift}, 0, 1, true);
}

nlohmann::ordered_json MeshBuilder::ToJson() const {
  nlohmann::ordered_json vertices = nlohmann::ordered_json::array();
  // The order must stay as added, since the triangles refer to vertices by position.
  for (Vec3 v : vertices_) vertices.push_back(Point(v));
  return {{"type", "Mesh"}, {"vertices", vertices}, {"triangles", triangles_}};
}

}  // namespace stages
