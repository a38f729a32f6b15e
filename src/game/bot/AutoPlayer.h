// The autoplay bot: plays the game as a player would, through the same controls. In a run it
// reads the live stage (StreetView), plans the sideways path ahead at the game speed
// (LanePlanner) and drags the pointer so that the runner's touch-drag steering follows the
// plan; it never moves the runner itself. When it is also allowed to start runs, it taps the
// lobby's start, the death screen's retry and the ending screen's next button by name.
// Each time it commits to a new target it writes a "bot" trace line (target, why, where).
//
// An engine system in the input phase, like the input script player: installed before the
// first frame it is in place before the game scene loads, and its pointer moves are read by
// the same frame's input. It runs headless and in the window alike.
#pragma once

#include "game/bot/BotPolicy.h"
#include "game/bot/LanePlanner.h"
#include "game/bot/StreetView.h"
#include "game/flow/GameState.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/time/Random.h"

#include <cstdint>

namespace game {

class GameManager;
class PlayerUnit;

class AutoPlayer : public engine::EngineSystem {
 public:
  struct Settings {
    BotPolicy policy;
    // Seeds the bot's own choices (which goods a careless player overlooks); the game's shared
    // random generator is left alone.
    uint64_t seed = 1;
    // Tap start, retry and next (off when an input script presses the buttons).
    bool pressesButtons = true;
  };

  // Makes the running engine's bot. Call it before the first frame.
  static AutoPlayer& Install(const Settings& settings);

  const LanePlanner::Plan& LastPlan() const { return plan_; }
  const StreetView& View() const { return view_; }
  // What the bot knows of the runner this frame: where, how fast, what it carries.
  static LanePlanner::Runner ReadRunner(GameManager& game, PlayerUnit& runner);

  engine::FramePhase Phase() const override { return engine::FramePhase::Input; }
  void RunPhase() override;

 private:
  void BeginRun(GameManager& game, PlayerUnit& runner);
  void EndRun();
  void PlayRun(GameManager& game, PlayerUnit& runner);
  void PressButtons(GameState state);
  void Steer(PlayerUnit& runner, float targetX);
  void TracePlan(const LanePlanner::Runner& runner);

  Settings settings_;
  engine::RandomGenerator random_;
  StreetView view_;
  LanePlanner planner_;
  LanePlanner::Plan plan_;
  bool running_ = false;
  float sinceLook_ = 0.0f;
  engine::Vec2 pointer_;
  int tracedTarget_ = -2;
  LanePlanner::Why tracedWhy_ = LanePlanner::Why::NONE;
};

}  // namespace game
