// How well the autoplay bot plays: how far ahead it looks, how often it looks again, how fast
// its finger moves the runner and how often it overlooks a good. Designers pick one by name,
// so a stage is seen played well and played carelessly, not just one way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct BotPolicy {
  std::string name;
  // Seconds of the run planned ahead at the game speed.
  float horizon = 1.6f;
  // Seconds between two looks at the street (a reaction time); 0 looks every frame.
  float replanEvery = 0.0f;
  // Sideways units a second the finger can move the runner.
  float lateralSpeed = 90.0f;
  // The chance that a good or a pedestrian is not noticed at all.
  float missChance = 0.0f;
  // Extra room kept from an obstacle's edge, on each side.
  float dodgeMargin = 1.5f;

  // "best" or "casual"; none for any other name.
  static std::optional<BotPolicy> ByName(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace game
