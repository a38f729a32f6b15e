// What stands beside the street: blocks of houses in the look's colours behind both pavements
// and its props on the pavements, placed so that nothing reaches onto the pavement or the road, also
// on the inside of curves, and no two blocks overlap.
#pragma once

#include "StageLayout.h"
#include "StageLook.h"
#include "StreetMesh.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace stages {

// The street's cross-section, in units from its centre line.
inline constexpr float kHalfRoad = 20.0f;
inline constexpr float kKerbEdge = 21.5f;
inline constexpr float kPavementEdge = 29.0f;
inline constexpr float kKerbHeight = 0.5f;

// A scene object with a mesh and a material: {"name", "position", "rotation", "scale",
// "components": [MeshFilter, MeshRenderer]}. Numbers are kept to 0.01.
nlohmann::ordered_json MeshObject(const std::string& name, engine::Vec3 position, float yaw, engine::Vec3 scale,
                                  const std::string& mesh, const std::string& material);

// The heading of a level direction, in degrees about the vertical axis.
float YawOf(engine::Vec3 forward);

// House blocks along both sides. `street` is the centre line at an even spacing; nothing may
// come nearer to it than the pavement's outer edge.
nlohmann::ordered_json Buildings(const std::vector<StreetSample>& street, float groundY, Rng& rng,
                                 const StageLook& look);

// A row of blocks across the street just behind `end` (its first cut), closing the view that
// the lobby camera has down the street behind the runner.
nlohmann::ordered_json Backdrop(const StreetSample& end, float groundY, Rng& rng, const StageLook& look);

// The look's props (trees, palms, pines, street lamps) on both pavements, leaving the stretches
// in `keepClear` (distances along the street) free for the market stalls.
nlohmann::ordered_json Props(const std::vector<StreetSample>& street,
                             const std::vector<std::pair<float, float>>& keepClear, Rng& rng, const StageLook& look);

}  // namespace stages
