// What stands beside the street: blocks of houses in bright colours behind both pavements and
// trees on the pavements, placed so that nothing reaches onto the pavement or the road, also
// on the inside of curves, and no two blocks overlap.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "StageLayout.h"
#include "StreetMesh.h"

namespace stages {

// The street's cross-section, in units from its centre line.
inline constexpr float kHalfRoad = 20.0f;
inline constexpr float kKerbEdge = 21.5f;
inline constexpr float kPavementEdge = 29.0f;
inline constexpr float kKerbHeight = 0.5f;

// A scene object with a mesh and a material: {"name", "position", "rotation", "scale",
// "components": [MeshFilter, MeshRenderer]}. Numbers are kept to 0.01.
nlohmann::json MeshObject(const std::string& name, engine::Vec3 position, float yaw, engine::Vec3 scale,
                          const std::string& mesh, const std::string& material);

// A number kept to 0.01, and a point so kept.
double Hundredths(double v);
nlohmann::json Point(engine::Vec3 v);

// House blocks along both sides. `street` is the centre line at an even spacing; nothing may
// come nearer to it than the pavement's outer edge.
nlohmann::json Buildings(const std::vector<StreetSample>& street, float groundY, Rng& rng);

// Trees on both pavements, leaving the stretches in `keepClear` (distances along the street)
// free for the market stalls.
nlohmann::json Trees(const std::vector<StreetSample>& street, const std::vector<std::pair<float, float>>& keepClear,
                     Rng& rng);

}  // namespace stages
