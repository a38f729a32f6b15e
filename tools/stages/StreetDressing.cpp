// Placing the house blocks and trees beside the street.
#include "StreetDressing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace stages {

namespace {

using engine::Vec3;

// As many as StageLook::buildings holds; the colour drawn becomes the number in a "Building N"
// material name.
constexpr int kColourCount = 6;
// The distance along the street from one prop to the next, before it is rounded to whole street
// samples.
constexpr float kPropSpacing = 34.0f;

// A block's footprint on the ground: centre, half extents along and across, and its axes.
struct Footprint {
  // The two axes must be level unit vectors at right angles, or the dot products below are not
  // distances on the ground.
  Vec3 centre;
  Vec3 along;
  Vec3 across;
  float halfAlong = 0.0f;
  float halfAcross = 0.0f;

  std::array<Vec3, 2> Axes() const { return {along, across}; }
  // Half the footprint's extent measured along `axis`.
  float Reach(Vec3 axis) const {
    // A block with half extents 10 and 6 reaches 10 along its own length, and about 11.3 on an
    // axis at 45 degrees: (10 + 6) * 0.707.
    return halfAlong * std::abs(engine::Dot(along, axis)) + halfAcross * std::abs(engine::Dot(across, axis));
  }
  // Measures from the nearest edge, and gives 0 for a point inside. With half extents 10 and 6, a
  // point 13 along and 10 across is 3 and 4 outside, so 5 away.
  float DistanceTo(Vec3 p) const {
    Vec3 d = p - centre;
    float a = std::max(0.0f, std::abs(engine::Dot(d, along)) - halfAlong);
    float c = std::max(0.0f, std::abs(engine::Dot(d, across)) - halfAcross);
    return std::sqrt(a * a + c * c);
  }
};

// Drops the height, so that blocks and street are compared on the plan even where the road climbs.
Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// Degrees from the z axis towards x: forward (0, 0, 1) gives 0 and (1, 0, 0) gives 90. The
// arguments are x first, then z, for that reason.
float YawOf(Vec3 forward) {
  return static_cast<float>(std::atan2(static_cast<double>(forward.x), static_cast<double>(forward.z)) * 180.0 /
                            3.14159265358979323846);
}

namespace {

// Separating axes: two footprints overlap unless one of their four axes parts them.
bool Overlap(const Footprint& a, const Footprint& b) {
  Vec3 d = b.centre - a.centre;
  for (const Footprint* f : {&a, &b}) {
    for (Vec3 axis : f->Axes()) {
      // Footprints that only touch count as overlapping, since the gap must be strictly greater
      // than the two reaches.
      if (std::abs(engine::Dot(d, axis)) > a.Reach(axis) + b.Reach(axis)) return false;
    }
  }
  return true;
}

// Tests the whole street and not just the block's own stretch, because a bend can bring another
// part of the road up to the block's back. The half unit equals the smallest setback Buildings
// draws.
bool ClearOfStreet(const Footprint& f, const std::vector<StreetSample>& street) {
  for (const StreetSample& s : street) {
    if (f.DistanceTo(Flat(s.point)) < kPavementEdge + 0.5f) return false;
  }
  return true;
}

}  // namespace

nlohmann::ordered_json MeshObject(const std::string& name, Vec3 position, float yaw, Vec3 scale,
                                  const std::string& mesh, const std::string& material) {
  return {
      {"name", name},
      {"position", Point(position)},
      {"rotation", {0, Hundredths(yaw), 0}},
      {"scale", Point(scale)},
      {"components", {{{"type", "MeshFilter"}, {"mesh", mesh}}, {{"type", "MeshRenderer"}, {"material", material}}}}};
}

std::string BuildingMaterial(const StageLook& look, int colour) {
  return look.Material("Building " + std::to_string(colour));
}

// Walks the street once per side and tries one block after another. A block that would touch the
// street or an earlier block is dropped, not retried, and leaves a gap. `placed` is shared by both
// sides, so blocks across a tight bend are checked too. `street` must not be empty.
nlohmann::ordered_json Buildings(const std::vector<StreetSample>& street, float groundY, Rng& rng,
                                 const StageLook& look) {
  nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
  std::vector<Footprint> placed;
  for (float side : {-1.0f, 1.0f}) {
    float at = street.front().distance;
    const float end = street.back().distance;
    while (at < end) {
      // All sizes are drawn before the block is tested, so a dropped block uses up as many random
      // numbers as a placed one. Changing the order of the draws changes every street built from
      // the same seed.
      float width = static_cast<float>(rng.Range(14.0, 26.0));
      float depth = static_cast<float>(rng.Range(12.0, 22.0));
      float height = static_cast<float>(rng.Range(10.0, 36.0)) * look.heightScale;
      float setback = static_cast<float>(rng.Range(0.5, 3.0));
      int colour = rng.Pick(kColourCount);
      float middle = at + width * 0.5f;
      // Moves on before the tests below can skip the block, which keeps the loop from standing
      // still. From 100, a width of 20 and a gap of 4 put the middle at 110 and the next block at
      // 124.
      at += width + static_cast<float>(rng.Range(2.0, 6.0));
      // The last block may begin just before the end with its middle beyond it, hence the clamp.
      const StreetSample s = Interpolate(street, std::min(middle, street.back().distance));
      Footprint f;
      f.along = s.forward;
      f.across = s.right;
      f.halfAlong = width * 0.5f;
      f.halfAcross = depth * 0.5f;
      // Half the depth is added so that the setback is measured to the block's near face: with
      // setback 2 and depth 16 the centre lies 10 beyond the pavement's edge.
      f.centre = Flat(s.point + s.right * (side * (kPavementEdge + setback + depth * 0.5f)));
      if (!ClearOfStreet(f, street)) continue;
      if (std::any_of(placed.begin(), placed.end(), [&](const Footprint& p) { return Overlap(p, f); })) continue;
      placed.push_back(f);
      // The height counts from the road, but the block reaches down to `groundY`. Road at 5,
      // height 20 and ground at -3 give a top of 25, a centre at 11 and a vertical scale of 28.
      float top = s.point.y + height;
      Vec3 centre{f.centre.x, (groundY + top) * 0.5f, f.centre.z};
      blocks.push_back(MeshObject("Building " + std::to_string(blocks.size()), centre, YawOf(s.forward),
                                  {width, top - groundY, depth}, "Primitives/Cube", BuildingMaterial(look, colour)));
    }
  }
  return blocks;
}

// Closes the view with a row of five blocks set square across the street, centred on `end`. They
// stand on the side `end.forward` points away from.
nlohmann::ordered_json Backdrop(const StreetSample& end, float groundY, Rng& rng, const StageLook& look) {
  nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
  constexpr float kWidth = 34.0f;
  constexpr float kDepth = 20.0f;
  for (int i = -2; i <= 2; ++i) {
    float height = static_cast<float>(rng.Range(28.0, 48.0));
    // The near face is 1 unit from the sample: half the depth plus 1 puts the centre 11 back. The
    // centres lie at -68, -34, 0, 34 and 68 across.
    Vec3 foot = Flat(end.point - end.forward * (kDepth * 0.5f + 1.0f) + end.right * (kWidth * static_cast<float>(i)));
    float top = end.point.y + height;
    Vec3 centre{foot.x, (groundY + top) * 0.5f, foot.z};
    blocks.push_back(MeshObject("Backdrop " + std::to_string(i + 2), centre, YawOf(end.forward),
                                {kWidth - 1.0f, top - groundY, kDepth}, "Primitives/Cube",
                                BuildingMaterial(look, rng.Pick(kColourCount))));
  }
  return blocks;
}

namespace {

// One prop standing at `foot`, its parts as children.
nlohmann::ordered_json PropObject(Prop kind, const std::string& name, Vec3 foot, Rng& rng, const StageLook& look) {
  // Drawn for lamps as well, which don't use it, so each prop takes one random number whatever its
  // kind.
  const float crown = static_cast<float>(rng.Range(4.5, 6.0));
  nlohmann::ordered_json children = nlohmann::ordered_json::array();
  switch (kind) {
    case Prop::TREES:
      // The trunk's centre height and vertical scale are the same number, and the crown's height
      // builds on twice that (1.6 and 3.2 here, 1.2 and 2.4 for pines), so they have to change
      // together.
      children.push_back(
          MeshObject("Trunk", {0, 1.6f, 0}, 0, {0.9f, 1.6f, 0.9f}, "Primitives/Cylinder", look.Material("Trunk")));
      children.push_back(MeshObject("Crown", {0, 3.2f + crown * 0.4f, 0}, 0, {crown, crown, crown}, "Primitives/Sphere",
                                    look.Material("Crown")));
      break;
    case Prop::PALMS:
      children.push_back(
          MeshObject("Trunk", {0, 4.5f, 0}, 0, {0.6f, 4.5f, 0.6f}, "Primitives/Cylinder", look.Material("Trunk")));
      children.push_back(MeshObject("Crown", {0, 9.2f, 0}, 0, {crown * 1.5f, crown * 0.45f, crown * 1.5f},
                                    "Primitives/Sphere", look.Material("Crown")));
      break;
    case Prop::PINES:
      children.push_back(
          MeshObject("Trunk", {0, 1.2f, 0}, 0, {0.8f, 1.2f, 0.8f}, "Primitives/Cylinder", look.Material("Trunk")));
      children.push_back(MeshObject("Crown", {0, 2.4f + crown * 0.8f, 0}, 0, {crown * 0.8f, crown * 0.9f, crown * 0.8f},
                                    "Primitives/Capsule", look.Material("Crown")));
      break;
    case Prop::LAMPS:
      children.push_back(
          MeshObject("Pole", {0, 4.0f, 0}, 0, {0.35f, 4.0f, 0.35f}, "Primitives/Cylinder", look.Material("Pole")));
      children.push_back(
          MeshObject("Lamp", {0, 8.4f, 0}, 0, {1.6f, 1.6f, 1.6f}, "Primitives/Sphere", look.Material("Lamp")));
      break;
  }
  return {{"name", name}, {"position", Point(foot)}, {"children", children}};
}

}  // namespace

// Needs at least two samples, evenly spaced, since the spacing is taken from the first pair.
nlohmann::ordered_json Props(const std::vector<StreetSample>& street,
                             const std::vector<std::pair<float, float>>& keepClear, Rng& rng, const StageLook& look) {
  nlohmann::ordered_json props = nlohmann::ordered_json::array();
  const float spacing = street[1].distance - street[0].distance;
  // Samples 4 apart give 34 / 4 = 8.5, rounded to a step of 9, so a prop every 36 units. The
  // minimum of 1 keeps the loop below moving when samples are far apart.
  const auto step = static_cast<size_t>(std::max(1.0f, std::round(kPropSpacing / spacing)));
  for (size_t i = step / 2; i < street.size(); i += step) {
    const StreetSample& s = street[i];
    // Props end at the first sample that is not road, even if road follows later.
    if (!s.road) break;
    if (std::any_of(keepClear.begin(), keepClear.end(),
                    [&](const auto& range) { return s.distance >= range.first && s.distance <= range.second; })) {
      continue;
    }
    // Counts places, not props, so a place skipped for a stall doesn't shift the sides or kinds of
    // those after it. Places 0 to 3 go left, right, left, right, with the first prop on 0 and 1
    // and the second on 2 and 3.
    const size_t n = i / step;
    float side = n % 2 == 0 ? -1.0f : 1.0f;
    // The middle of the pavement's width, raised from the road to the top of the kerb.
    Vec3 foot = s.point + s.right * (side * (kKerbEdge + kPavementEdge) * 0.5f) + Vec3::Up() * kKerbHeight;
    // The second prop takes every other pair of places.
    stages::Prop kind = (n / 2) % 2 == 1 ? look.between : look.prop;
    // The number is that of props placed so far, shared by lamps and trees; palms and pines are
    // named "Tree" too.
    props.push_back(PropObject(kind, (kind == stages::Prop::LAMPS ? "Lamp " : "Tree ") + std::to_string(props.size()),
                               foot, rng, look));
  }
  return props;
}

}  // namespace stages
