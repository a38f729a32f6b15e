// What the runner meets on the street: linked copies of the street templates (pedestrians,
// loose goods, obstacles, pickups, select gates, sell and split areas) laid along the stage
// path. The first stage is a gentle introduction; later ones bring in obstacles, walkers,
// boosts, jump pads and gates, and grow denser with the stage number. Every third stage holds
// the market: a left and a right sell area and a split area between them.
//
// Copies that need a level tool after placement (a sell area's sign and police bounds, a loose
// good's kind) are built in the running engine, the game's own tool is run on them, and they are
// written back as a link with overrides; so a running engine whose resources root is the
// assets folder is needed.
#pragma once

#include "StageLayout.h"
#include "platform/motion/BezierPath.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace stages {

struct StreetContent {
  // The content objects, in order along the path.
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  // The stretches (distances along the path) where market stalls stand on the pavements.
  std::vector<std::pair<float, float>> stalls;
};

StreetContent MakeContent(int stage, const StageLayout& layout, const engine::BezierPath& path);

}  // namespace stages
