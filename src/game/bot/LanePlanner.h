// The bot's plan: the street ahead cut into lanes a unit wide and steps of a tenth of a second
// at the game speed; every target is scored in the lane and step where the runner would meet
// it (moving targets where they will be by then), and a dynamic programme over the steps finds
// the sideways path the finger can follow that takes the most and hits the least. Only the
// plan's first step is steered; the next look plans again. Fixed-size tables: planning a frame
// allocates nothing.
#pragma once

#include "game/bot/BotPolicy.h"
#include "game/bot/StreetView.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

class LanePlanner {
 public:
  static constexpr int MAX_STEPS = 24;
  static constexpr int MAX_LANES = 64;
  static constexpr float STEP_TIME = 0.1f;
  static constexpr float LANE_WIDTH = 1.0f;

  // What the bot knows of the runner this frame.
  struct Runner {
    float along = 0.0f;
    float across = 0.0f;
    // Units a second along the path, boosts included.
    float speed = 0.0f;
    int carried = 0;
    float carriedValue = 0.0f;
    float minX = -18.0f;
    float maxX = 18.0f;
    float halfAcross = 1.5f;
    float halfAlong = 1.5f;
  };

  enum class Why { NONE, TAKE, DODGE };

  struct Plan {
    float targetX = 0.0f;
    // The target the plan goes for (or around), an index into the view's targets; -1: none.
    int target = -1;
    Why why = Why::NONE;
  };

  Plan Make(const StreetView& view, const Runner& runner, const BotPolicy& policy);
  // The view was read again: its targets are a new list.
  void Reset() { cursor_ = 0; }

 private:
  struct Cell {
    float reward = 0.0f;
    float best = 0.0f;
    int16_t good = -1;
    int16_t obstacle = -1;
    int8_t move = 0;
  };

  void Score(const StreetView& view, const Runner& runner, const BotPolicy& policy);
  void ScoreTarget(const StreetView::Target& t, int index, const Runner& runner, const BotPolicy& policy);
  void Solve(int reach);
  Plan Follow(int startLane, int reach, const Runner& runner) const;
  float LaneX(int lane) const { return minX_ + static_cast<float>(lane) * LANE_WIDTH; }
  static float Worth(const StreetView::Target& t, const Runner& runner);

  std::array<std::array<Cell, MAX_LANES>, MAX_STEPS> cells_{};
  int steps_ = 0;
  int lanes_ = 0;
  float minX_ = 0.0f;
  // The first target not yet passed; the runner only goes forwards.
  size_t cursor_ = 0;
  // Something is met within the first step.
  bool stepZeroBusy_ = false;
};

}  // namespace game
