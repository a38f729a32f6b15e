// Playing a scripted run.
#include "game/dev/InputScriptPlayer.h"

#include "game/flow/GameManager.h"
#include "game/runner/PlayerUnit.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/TouchDrag.h"
#include "platform/render/ui/Button.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace game {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

InputScriptPlayer& InputScriptPlayer::Install(InputScript script) {
  InputScriptPlayer& player = engine::Engine::Current().System<InputScriptPlayer>();
  player.script_ = std::move(script);
  player.next_ = 0;
  return player;
}

void InputScriptPlayer::RunPhase() {
  for (engine::KeyCode key : held_) engine::Input::ReleaseKey(key);
  held_.clear();
  // The script's clock starts with the game scene (after the splash); its first frame is
  // left alone, since the scene is still starting then.
  if (!GameManager::Instance) return;
  if (!origin_) {
    origin_ = engine::Time::RealTime();
    return;
  }
  const float now = engine::Time::RealTime() - *origin_;
  const auto& actions = script_.Actions();
  // A little slack, so an action at 1.0 s plays in the frame that reaches 1.0 s by its sums.
  while (next_ < actions.size() && actions[next_].t <= now + 1e-4f) Play(actions[next_++]);
}

void InputScriptPlayer::Play(const InputScript::Action& action) {
  switch (action.kind) {
    case InputScript::Kind::START:
      if (!PressButton("start")) {
        engine::Log::Warning(engine::Format("[Input] line {0}: the lobby's start control is not shown", action.line));
      }
      break;
    case InputScript::Kind::PRESS:
      if (!PressButton(action.name)) {
        engine::Log::Warning(engine::Format("[Input] line {0}: no button '{1}' is shown", action.line, action.name));
      }
      break;
    case InputScript::Kind::STEER: Steer(action.x); break;
    case InputScript::Kind::KEY:
      engine::Input::PressKey(action.key);
      held_.push_back(action.key);
      break;
  }
}

bool InputScriptPlayer::PressButton(std::string_view name) {
  std::vector<engine::Button*> buttons;
  engine::Engine::Current().GetScene().FindObjectsOfType(buttons, false);
  for (engine::Button* button : buttons) {
    if (!SameName(button->gameObject().GetName(), name) || !button->IsInteractable()) continue;
    button->Press();
    return true;
  }
  return false;
}

// The runner's sideways place under its path root, within the steering's limits.
void InputScriptPlayer::Steer(float x) {
  PlayerUnit* player = GameManager::Instance ? GameManager::Instance->GetPlayerUnit() : nullptr;
  if (!player) return;
  engine::Transform& t = player->transform();
  if (const auto* drag = player->GetComponent<engine::TouchDrag>()) x = engine::Clamp(x, drag->minX, drag->maxX);
  engine::Vec3 p = t.GetLocalPosition();
  p.x = x;
  t.SetLocalPosition(p);
}

}  // namespace game
