// Scoring the street ahead and solving for the best sideways path.
#include "game/bot/LanePlanner.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using Kind = StreetView::Kind;

// Hitting an obstacle with nothing carried ends the run.
constexpr float kDeath = -1.0e6f;
// A little cost for every lane moved and for being off the centre line, so the runner holds
// still between targets and waits in the middle, ready for either side.
constexpr float kMoveCost = 0.02f;
constexpr float kCentreCost = 0.002f;
// Walkers can walk this far from where they stood when the stage was read.
constexpr float kWalkReach = 220.0f;
constexpr float kPassed = 40.0f;
constexpr float kSureTouch = 0.6f;

// Where a sliding obstacle's centre will be after `t` seconds, bouncing between its ends.
float Slide(const StreetView::Target& target, float t) {
  const float span = target.slideHi - target.slideLo;
  if (span <= 0.0f) return target.across + target.acrossSpeed * t;
  float u = std::fmod(target.across - target.slideLo + target.acrossSpeed * t, 2.0f * span);
  if (u < 0.0f) u += 2.0f * span;
  return target.slideLo + (u > span ? 2.0f * span - u : u);
}

}  // namespace

float LanePlanner::Worth(const StreetView::Target& t, const Runner& runner) {
  switch (t.kind) {
    case Kind::GOOD:
    case Kind::HUMAN:
    case Kind::GATE:
    case Kind::MAGNET: return t.value;
    case Kind::JUMP: return 30.0f;
    case Kind::BOOST:
    case Kind::JUMP_BONUS: return 10.0f;
    case Kind::SELL: return runner.carried > 0 ? 0.5f * runner.carriedValue * t.value : 0.0f;
    case Kind::OBSTACLE: {
      if (runner.carried == 0) return kDeath;
      // A third of the tower falls off, and the fallen goods take stars with them.
      int lost = std::max(1, static_cast<int>(std::floor(0.33f * static_cast<float>(runner.carried))));
      return -(3.0f * static_cast<float>(lost) * runner.carriedValue / static_cast<float>(runner.carried) + 100.0f);
    }
  }
  return 0.0f;
}

LanePlanner::Plan LanePlanner::Make(const StreetView& view, const Runner& runner, const BotPolicy& policy) {
  minX_ = runner.minX;
  lanes_ = std::clamp(static_cast<int>(std::floor((runner.maxX - runner.minX) / LANE_WIDTH)) + 1, 1, MAX_LANES);
  steps_ = std::clamp(static_cast<int>(std::ceil(policy.horizon / STEP_TIME)), 1, MAX_STEPS);
  // Plans leave the finger a margin: a move the plan puts in one step is surely made in it.
  const int reach = std::max(1, static_cast<int>(0.7f * policy.lateralSpeed * STEP_TIME / LANE_WIDTH + 1e-3f));
  Score(view, runner, policy);
  Solve(reach);
  int start = std::clamp(static_cast<int>(std::lround((runner.across - minX_) / LANE_WIDTH)), 0, lanes_ - 1);
  return Follow(start, reach, runner);
}

void LanePlanner::Score(const StreetView& view, const Runner& runner, const BotPolicy& policy) {
  for (int k = 0; k < steps_; ++k) {
    for (int l = 0; l < lanes_; ++l) {
      Cell& c = cells_[static_cast<size_t>(k)][static_cast<size_t>(l)];
      c = Cell{};
      c.reward = -kCentreCost * std::abs(LaneX(l));
    }
  }
  stepZeroBusy_ = false;
  const auto& targets = view.Targets();
  while (cursor_ < targets.size() && targets[cursor_].along + kWalkReach < runner.along - kPassed) ++cursor_;
  const float end = runner.along + runner.speed * policy.horizon;
  for (size_t i = cursor_; i < targets.size(); ++i) {
    const StreetView::Target& t = targets[i];
    if (!t.moves && t.along > end + kWalkReach) break;
    if (t.overlooked || !StreetView::IsLive(t)) continue;
    ScoreTarget(t, static_cast<int>(i), runner, policy);
  }
}

void LanePlanner::ScoreTarget(const StreetView::Target& t, int index, const Runner& runner, const BotPolicy& policy) {
  const float closing = runner.speed - t.alongSpeed;
  const float gap = t.along - runner.along;
  // Already beside the runner and still touching distance: meet it now.
  if (gap + t.halfAlong + runner.halfAlong < 0.0f || closing <= 1e-3f) return;
  const float time = std::max(0.0f, gap / closing);
  const int step = static_cast<int>(time / STEP_TIME);
  if (step >= steps_) return;
  const float value = Worth(t, runner);
  if (value == 0.0f) return;
  const bool obstacle = t.kind == Kind::OBSTACLE;
  const float across = Slide(t, time);
  // Obstacles are given room to spare; goods are only counted where the volumes surely meet
  // (the plan goes for the nearest lane that counts, so that lane must not be a grazing one).
  const float touch = t.halfAcross + runner.halfAcross;
  const float reach = obstacle ? touch + policy.dodgeMargin : std::max(0.5f, kSureTouch * touch);
  const int from = std::max(0, static_cast<int>(std::ceil((across - reach - minX_) / LANE_WIDTH)));
  const int to = std::min(lanes_ - 1, static_cast<int>(std::floor((across + reach - minX_) / LANE_WIDTH)));
  stepZeroBusy_ = stepZeroBusy_ || step == 0;
  auto& row = cells_[static_cast<size_t>(step)];
  for (int l = from; l <= to; ++l) {
    Cell& c = row[static_cast<size_t>(l)];
    c.reward += value;
    if (obstacle) {
      c.obstacle = static_cast<int16_t>(index);
    } else if (c.good < 0 || value > 0.0f) {
      c.good = static_cast<int16_t>(index);
    }
  }
}

void LanePlanner::Solve(int reach) {
  for (int k = steps_ - 1; k >= 0; --k) {
    auto& row = cells_[static_cast<size_t>(k)];
    for (int l = 0; l < lanes_; ++l) {
      Cell& c = row[static_cast<size_t>(l)];
      c.best = c.reward;
      if (k + 1 == steps_) continue;
      const auto& next = cells_[static_cast<size_t>(k + 1)];
      float bestNext = -3.0e38f;
      int bestMove = 0;
      for (int d = -reach; d <= reach; ++d) {
        int n = l + d;
        if (n < 0 || n >= lanes_) continue;
        // Later moves cost a little more, so the runner moves early rather than at the last moment.
        float v = next[static_cast<size_t>(n)].best - kMoveCost * static_cast<float>(std::abs(d) * (k + 1));
        if (v > bestNext || (v == bestNext && std::abs(d) < std::abs(bestMove))) {
          bestNext = v;
          bestMove = d;
        }
      }
      c.best += bestNext;
      c.move = static_cast<int8_t>(bestMove);
    }
  }
}

LanePlanner::Plan LanePlanner::Follow(int startLane, int reach, const Runner& runner) const {
  Plan plan;
  int lane = startLane;
  float bestFirst = -3.0e38f;
  for (int d = -reach; d <= reach; ++d) {
    int l = startLane + d;
    if (l < 0 || l >= lanes_) continue;
    float v = cells_[0][static_cast<size_t>(l)].best - kMoveCost * static_cast<float>(std::abs(d));
    if (v > bestFirst || (v == bestFirst && std::abs(l - startLane) < std::abs(lane - startLane))) {
      bestFirst = v;
      lane = l;
    }
  }
  // Steered towards where the plan wants the runner a step later, so the move starts now;
  // unless something is met within this step: then the runner keeps to this step's lane.
  const int ahead = lane + (steps_ > 1 && !stepZeroBusy_ ? cells_[0][static_cast<size_t>(lane)].move : 0);
  plan.targetX = std::clamp(LaneX(ahead), runner.minX, runner.maxX);
  // Why: the first thing met along the plan, or the first obstacle that holding still would hit.
  int dodgeStep = steps_;
  for (int k = 0; k < steps_; ++k) {
    const Cell& still = cells_[static_cast<size_t>(k)][static_cast<size_t>(startLane)];
    if (still.obstacle >= 0) {
      dodgeStep = k;
      plan.target = still.obstacle;
      break;
    }
  }
  for (int k = 0, l = lane; k < steps_ && k < dodgeStep; ++k) {
    const Cell& c = cells_[static_cast<size_t>(k)][static_cast<size_t>(l)];
    if (c.good >= 0 && c.reward > 0.0f) {
      plan.target = c.good;
      plan.why = Why::TAKE;
      return plan;
    }
    l += c.move;
  }
  if (plan.target >= 0) plan.why = Why::DODGE;
  return plan;
}

}  // namespace game
