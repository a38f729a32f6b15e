// Sampling the street's centre line and building its ribbons.
#include "StreetMesh.h"

#include <cmath>

namespace stages {

namespace {

using engine::EndOfPathInstruction;
using engine::Vec3;

constexpr float kBehindStart = 40.0f;
constexpr float kWalk = 2.0f;
constexpr float kLongestStep = 12.0f;
// A new cut once the street has turned or tilted this much (as a cosine: about 3 degrees).
constexpr float kBendCosine = 0.9986f;

Vec3 Flat(Vec3 v) { return engine::Normalize(Vec3{v.x, 0.0f, v.z}); }

StreetSample Cut(Vec3 point, Vec3 forward, float distance, bool road) {
  Vec3 flat = Flat(forward);
  return {point, flat, engine::Cross(Vec3::Up(), flat), distance, road};
}

// Tenths of a unit, as a double, so the file holds "12.3" and not the float's long form.
double Tenths(float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; }

}  // namespace

std::vector<StreetSample> SampleStreet(const engine::BezierPath& path, Vec3 endingOrigin, Vec3 endingForward,
                                       float endingLength) {
  std::vector<StreetSample> out;
  const float length = path.GetLength();
  const Vec3 start = path.GetPointAtDistance(0.0f, EndOfPathInstruction::STOP);
  const Vec3 startDir = path.GetDirectionAtDistance(0.0f, EndOfPathInstruction::STOP);
  out.push_back(Cut(start - Flat(startDir) * kBehindStart, startDir, -kBehindStart, true));
  Vec3 lastDir = path.GetDirectionAtDistance(0.0f, EndOfPathInstruction::STOP);
  float lastAt = 0.0f;
  out.push_back(Cut(start, lastDir, 0.0f, true));
  for (float d = kWalk; d < length; d += kWalk) {
    Vec3 dir = path.GetDirectionAtDistance(d, EndOfPathInstruction::STOP);
    if (d - lastAt < kLongestStep && engine::Dot(dir, lastDir) > kBendCosine) continue;
    out.push_back(Cut(path.GetPointAtDistance(d, EndOfPathInstruction::STOP), dir, d, true));
    lastDir = dir;
    lastAt = d;
  }
  const Vec3 end = path.GetPointAtDistance(length, EndOfPathInstruction::STOP);
  out.push_back(Cut(end, path.GetDirectionAtDistance(length, EndOfPathInstruction::STOP), length, true));
  // The short run-in to the ending is road; the ending's bonus zone is not.
  const float gap = engine::Distance(end, endingOrigin);
  out.push_back(Cut(endingOrigin, endingForward, length + gap, true));
  out.back().road = false;
  out.push_back(Cut(endingOrigin + endingForward * endingLength, endingForward, length + gap + endingLength, false));
  return out;
}

std::vector<StreetSample> EvenStreet(const std::vector<StreetSample>& samples, float spacing) {
  std::vector<StreetSample> out;
  if (samples.size() < 2) return out;
  size_t seg = 0;
  for (float d = samples.front().distance; d <= samples.back().distance; d += spacing) {
    while (seg + 2 < samples.size() && samples[seg + 1].distance < d) ++seg;
    const StreetSample& a = samples[seg];
    const StreetSample& b = samples[seg + 1];
    float span = b.distance - a.distance;
    float t = span > 0.0f ? (d - a.distance) / span : 0.0f;
    out.push_back(Cut(engine::LerpUnclamped(a.point, b.point, t), engine::LerpUnclamped(a.forward, b.forward, t), d,
                      a.road));
  }
  return out;
}

Vec3 MeshBuilder::At(const StreetSample& s, Profile p) const {
  Vec3 v = s.point + s.right * p.x + Vec3::Up() * p.y;
  if (p.ground) v.y = groundY_;
  return v;
}

uint32_t MeshBuilder::Add(Vec3 v) {
  vertices_.push_back(v);
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outward) {
  Vec3 face = engine::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
  if (engine::Dot(face, outward) < 0.0f) std::swap(b, d);
  triangles_.insert(triangles_.end(), {a, b, c, a, c, d});
}

void MeshBuilder::Strip(const std::vector<StreetSample>& samples, Profile a, Profile b, float outwardX,
                        float outwardY, bool roadOnly) {
  bool open = false;
  uint32_t lastA = 0;
  uint32_t lastB = 0;
  for (const StreetSample& s : samples) {
    // A road-only strip ends at the last cut that still has road.
    if (roadOnly && !s.road) break;
    uint32_t va = Add(At(s, a));
    uint32_t vb = Add(At(s, b));
    if (open) Quad(lastA, va, vb, lastB, s.right * outwardX + Vec3::Up() * outwardY);
    lastA = va;
    lastB = vb;
    open = true;
  }
}

void MeshBuilder::Dash(const engine::BezierPath& path, float from, float to, float x0, float x1, float lift) {
  StreetSample s0 = Cut(path.GetPointAtDistance(from, EndOfPathInstruction::STOP),
                        path.GetDirectionAtDistance(from, EndOfPathInstruction::STOP), from, true);
  StreetSample s1 = Cut(path.GetPointAtDistance(to, EndOfPathInstruction::STOP),
                        path.GetDirectionAtDistance(to, EndOfPathInstruction::STOP), to, true);
  uint32_t a = Add(At(s0, {x0, lift}));
  uint32_t b = Add(At(s1, {x0, lift}));
  uint32_t c = Add(At(s1, {x1, lift}));
  uint32_t d = Add(At(s0, {x1, lift}));
  Quad(a, b, c, d, Vec3::Up());
}

nlohmann::json MeshBuilder::ToJson() const {
  nlohmann::json vertices = nlohmann::json::array();
  for (Vec3 v : vertices_) vertices.push_back({Tenths(v.x), Tenths(v.y), Tenths(v.z)});
  return {{"type", "Mesh"}, {"vertices", vertices}, {"triangles", triangles_}};
}

}  // namespace stages
