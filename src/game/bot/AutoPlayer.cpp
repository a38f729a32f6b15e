// Playing a run: reading the street, planning, dragging the pointer, tracing the choices.
#include "game/bot/AutoPlayer.h"

#include "game/dev/InputScriptPlayer.h"
#include "game/dev/RunTrace.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerUnit.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/TouchDrag.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Where the finger rests on the screen: low in the middle, clear of the HUD's buttons.
constexpr float kFingerHeight = 0.22f;

const char* WhyName(LanePlanner::Why why) {
  switch (why) {
    case LanePlanner::Why::TAKE: return "take";
    case LanePlanner::Why::DODGE: return "dodge";
    case LanePlanner::Why::NONE: break;
  }
  return "hold";
}

}  // namespace

// The bot is a system of the current engine, so an engine must exist first. Clearing running_
// makes the next frame in the GAME state go through BeginRun, and reseeding makes the overlooked
// targets repeat for the same seed.
AutoPlayer& AutoPlayer::Install(const Settings& settings) {
  AutoPlayer& bot = engine::Engine::Current().System<AutoPlayer>();
  bot.settings_ = settings;
  bot.random_.Seed(settings.seed);
  bot.running_ = false;
  return bot;
}

// Turns the game state into calls: entering GAME begins a run, each GAME frame plays it, and any
// other state ends it once and then presses that state's button. The first frame is left alone, so
// a caller can still change the loaded stage before the bot taps start.
void AutoPlayer::RunPhase() {
  GameManager* game = GameManager::Instance;
  PlayerUnit* runner = game ? game->GetPlayerUnit() : nullptr;
  if (!game || !runner || engine::Time::FrameCount() <= 1) return;
  const GameState state = game->GetState();
  if (state != GameState::GAME) {
    if (running_) EndRun();
    PressButtons(state);
    return;
  }
  if (!running_) BeginRun(*game, *runner);
  PlayRun(*game, *runner);
}

void AutoPlayer::BeginRun(GameManager& game, PlayerUnit& runner) {
  running_ = true;
  // The wait starts out full, so the first PlayRun plans at once instead of steering to the
  // previous run's plan.
  sinceLook_ = settings_.policy.replanEvery;
  // -2 is neither an index nor the planner's -1 for no target, so the first plan is traced even
  // when it is a hold.
  tracedTarget_ = -2;
  planner_.Reset();
  if (engine::GameObject* stage = game.GetStageObject(); stage && runner.path) {
    view_.Build(*stage, runner.path->GetPath(), settings_.policy.missChance, random_);
  }
  engine::Vec2 screen = engine::Input::GetScreenSize();
  // The press position is the base for the whole drag: Steer only adds offsets to pointer_, and
  // EndRun releases wherever it has got to.
  pointer_ = {screen.x * 0.5f, screen.y * kFingerHeight};
  engine::Input::PressPointer(pointer_);
  RunTrace::Write(
      "bot",
      {{"why", "start"}, {"policy", settings_.policy.name}, {"targets", static_cast<int>(view_.Targets().size())}});
}

void AutoPlayer::EndRun() {
  running_ = false;
  engine::Input::ReleasePointer(pointer_);
}

void AutoPlayer::PlayRun(GameManager& game, PlayerUnit& runner) {
  const float dt = engine::Time::DeltaTime();
  // A gate that opened has put its goods on the street.
  if (view_.GateOpenedSinceBuild() && game.GetStageObject() && runner.path) {
    // Build makes a new target list, so the planner's cursor into the old one has to go back to
    // the start with it.
    view_.Build(*game.GetStageObject(), runner.path->GetPath(), settings_.policy.missChance, random_);
    planner_.Reset();
  }
  // The view is refreshed every frame, even between looks, so a late planner still reads current
  // positions.
  view_.Refresh(dt);
  sinceLook_ += dt;
  // With replanEvery 0 this holds every frame; with 0.25 at 60 frames a second, about every
  // fifteenth.
  if (sinceLook_ >= settings_.policy.replanEvery) {
    sinceLook_ = 0.0f;
    LanePlanner::Runner seen = ReadRunner(game, runner);
    plan_ = planner_.Make(view_, seen, settings_.policy);
    TracePlan(seen);
  }
  // Steering goes on every frame towards the last plan's targetX, so a slow reaction delays
  // decisions but doesn't stop the finger.
  Steer(runner, plan_.targetX);
}

void AutoPlayer::PressButtons(GameState state) {
  if (!settings_.pressesButtons) return;
  switch (state) {
    case GameState::LOBBY: InputScriptPlayer::PressButton("start"); break;
    case GameState::DEATH: InputScriptPlayer::PressButton("retry"); break;
    case GameState::ENDING: InputScriptPlayer::PressButton("next"); break;
    case GameState::GAME: break;
  }
}

LanePlanner::Runner AutoPlayer::ReadRunner(GameManager& game, PlayerUnit& runner) {
  LanePlanner::Runner seen;
  seen.along = runner.GetDistanceTravelled();
  seen.across = runner.transform().GetLocalPosition().x;
  seen.speed = game.GetMoveSpeed() * (runner.IsItemBoost() ? PlayerUnit::BOOST_FACTOR : 1.0f);
  for (const auto& ref : game.GetStuffList()) {
    // A reference whose object is gone yields null and counts neither as a carried good nor
    // towards the value.
    if (const Stuff* stuff = ref.Get()) {
      ++seen.carried;
      seen.carriedValue += stuff->GetStagePrice();
    }
  }
  // Without a touch drag the Runner defaults stay, -18 to 18.
  if (const auto* drag = runner.GetComponent<engine::TouchDrag>()) {
    seen.minX = drag->minX;
    seen.maxX = drag->maxX;
  }
  if (const engine::Collider* col = runner.GetCollider()) {
    engine::Vec3 e = col->GetBounds().Extents();
    // The larger horizontal half size serves both directions, so the runner is taken as too wide
    // rather than too narrow.
    seen.halfAcross = std::max(e.x, e.z);
    seen.halfAlong = seen.halfAcross;
  }
  return seen;
}

// The finger moves at most the policy's sideways speed; the drag turns pixels into units.
void AutoPlayer::Steer(PlayerUnit& runner, float targetX) {
  const auto* drag = runner.GetComponent<engine::TouchDrag>();
  if (!drag || drag->sensitivity <= 0.0f) return;
  const float x = runner.transform().GetLocalPosition().x;
  const float most = settings_.policy.lateralSpeed * engine::Time::DeltaTime();
  // Capping the move per frame gives the finger its speed: at 45 units a second and a 1/60 s frame
  // it covers at most 0.75 units, which a sensitivity of 0.05 turns into 15 pixels.
  const float move = engine::Clamp(targetX - x, -most, most);
  if (move == 0.0f) return;
  pointer_.x += move / drag->sensitivity;
  engine::Input::MovePointer(pointer_);
}

void AutoPlayer::TracePlan(const LanePlanner::Runner& runner) {
  // Only a change of target or reason is written; a targetX that drifts while both stay the same
  // adds no line.
  if (plan_.target == tracedTarget_ && plan_.why == tracedWhy_) return;
  tracedTarget_ = plan_.target;
  tracedWhy_ = plan_.why;
  if (plan_.target < 0) {
    RunTrace::Write("bot", {{"why", "hold"}, {"x", plan_.targetX}});
    return;
  }
  // The index belongs to the list the plan was made from, so this must run after Make and before
  // the view is built again.
  const StreetView::Target& t = view_.Targets()[static_cast<size_t>(plan_.target)];
  RunTrace::Write("bot", {{"why", WhyName(plan_.why)},
                          {"target", StreetView::KindName(t.kind)},
                          {"x", plan_.targetX},
                          {"at", t.across},
                          {"ahead", t.along - runner.along}});
}

}  // namespace game
