// The frame's input state: edges latched at the start of the frame, scripted events played.
#include "platform/input/Input.h"

#include "platform/core/MathUtil.h"
#include "platform/core/Systems.h"

namespace engine {

// Keeps the input state in the one Input of the running systems, which the static calls reach
// through here. Reported events change `held` and the pointer position at once and mark edges;
// RunPhase() first plays the script's events for the frame, then latches the edges into `down` and
// `up` and works out the pointer's movement. Edge queries read the latched values, while `held`,
// the position and the stick are read directly.
Input& Input::Current() { return Systems::Current().Get<Input>(); }

// ---------------------------------------------------------------------------------------------
// Buttons

void Input::Button::Press() {
  // A repeated press while the button is held gives no second edge.
  if (held) return;
  held = true;
  pressed = true;
}

void Input::Button::Release() {
  if (!held) return;
  held = false;
  released = true;
}

// After a press and a release between two frames, `held` is false but `down` and `up` are both
// true; the next Latch() clears them.
void Input::Button::Latch() {
  down = pressed;
  up = released;
  pressed = released = false;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Input::RunPhase() {
  // Must come before the latching, or scripted edges would show one frame late.
  PlayScriptFrame();
  pointer_.Latch();
  // The position a finger lands on is no drag.
  pointerDelta_ = pointer_.down || !(pointer_.held || pointer_.up) ? Vec2() : pointerPosition_ - pointerLastFrame_;
  // Stored in every frame, pointer down or not. A pointer that lands at x = 100 and is at 130 a
  // frame later gives a delta of 0, then 30.
  pointerLastFrame_ = pointerPosition_;
  for (Button& key : keys_) key.Latch();
}

void Input::PlayScriptFrame() {
  if (!script_) return;
  const auto& events = script_->Events();
  // `scriptNext_` lasts from frame to frame, so each event is played once; several events of one
  // frame are played together.
  for (; scriptNext_ < events.size() && events[scriptNext_].frame <= scriptFrame_; ++scriptNext_) {
    const FrameScript::Event& e = events[scriptNext_];
    // On a 720 × 1280 screen, (0.5, 0.3) becomes (360, 384).
    Vec2 pixels{e.position.x * screenSize_.x, e.position.y * screenSize_.y};
    switch (e.kind) {
      case FrameScript::EventKind::POINTER_DOWN: PressPointer(pixels); break;
      case FrameScript::EventKind::POINTER_MOVE: MovePointer(pixels); break;
      case FrameScript::EventKind::POINTER_UP: ReleasePointer(pixels); break;
      case FrameScript::EventKind::KEY_DOWN: PressKey(e.key); break;
      case FrameScript::EventKind::KEY_UP: ReleaseKey(e.key); break;
    }
  }
  ++scriptFrame_;
}

// ---------------------------------------------------------------------------------------------
// Queries

bool Input::GetPointerDown() { return Current().pointer_.down; }
bool Input::GetPointer() { return Current().pointer_.held; }
bool Input::GetPointerUp() { return Current().pointer_.up; }
Vec2 Input::GetPointerPosition() { return Current().pointerPosition_; }
Vec2 Input::GetPointerDelta() { return Current().pointerDelta_; }

bool Input::GetKeyDown(KeyCode key) { return Current().keys_[static_cast<size_t>(key)].down; }
bool Input::GetKey(KeyCode key) { return Current().keys_[static_cast<size_t>(key)].held; }
bool Input::GetKeyUp(KeyCode key) { return Current().keys_[static_cast<size_t>(key)].up; }

float Input::GetSteerAxis() {
  Input& input = Current();
  auto held = [&input](KeyCode key) { return input.keys_[static_cast<size_t>(key)].held; };
  float keys = 0.0f;
  if (held(KeyCode::LEFT_ARROW)) keys -= 1.0f;
  if (held(KeyCode::RIGHT_ARROW)) keys += 1.0f;
  // Both arrows cancel out. The left arrow with the stick at 0.5 gives -0.5; the right arrow with
  // it gives 1.5, cut to 1.
  return Clamp(keys + input.stick_, -1.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Events from the backend

void Input::PressPointer(Vec2 position) {
  Input& input = Current();
  input.pointerPosition_ = position;
  input.pointer_.Press();
}

void Input::MovePointer(Vec2 position) { Current().pointerPosition_ = position; }

void Input::ReleasePointer(Vec2 position) {
  Input& input = Current();
  input.pointerPosition_ = position;
  input.pointer_.Release();
}

void Input::PressKey(KeyCode key) {
  // NONE has a place in the array but is never pressed, so asking for it gives false.
  if (key != KeyCode::NONE) Current().keys_[static_cast<size_t>(key)].Press();
}

void Input::ReleaseKey(KeyCode key) {
  if (key != KeyCode::NONE) Current().keys_[static_cast<size_t>(key)].Release();
}

void Input::SetSteerStick(float value) { Current().stick_ = Clamp(value, -1.0f, 1.0f); }

void Input::SetScreenSize(Vec2 pixels) { Current().screenSize_ = pixels; }
Vec2 Input::GetScreenSize() { return Current().screenSize_; }

// ---------------------------------------------------------------------------------------------
// Scripts

void Input::SetScript(FrameScript script) {
  Input& input = Current();
  input.script_ = std::move(script);
  // Playback starts over: the next RunPhase() plays the new script's frame 0.
  input.scriptNext_ = 0;
  input.scriptFrame_ = 0;
}

bool Input::LoadScript(const std::string& file) {
  std::optional<FrameScript> script = FrameScript::Load(file);
  if (!script) return false;
  SetScript(std::move(*script));
  return true;
}

bool Input::IsScriptDone() {
  Input& input = Current();
  return !input.script_ || input.scriptNext_ >= input.script_->Events().size();
}

}  // namespace engine
