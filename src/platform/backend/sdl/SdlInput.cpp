// Mapping SDL's mouse, touch, keyboard and gamepad events to the input state.
#include "platform/backend/sdl/SdlInput.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Screen.h"

#include <cmath>

namespace engine {

namespace {

// Translates SDL events into calls on the shared Input state, so the game sees one pointer, one
// set of keys and one steering value whatever device they come from. Mouse and finger positions
// are both converted to drawable pixels with the origin at the bottom left. Gamepad buttons become
// key presses, and the left stick's horizontal axis becomes the steering value. One finger and one
// gamepad are followed at a time; the members remember which, so that events from others can be
// told apart.
constexpr float kStickDeadZone = 0.2f;

// Letters and digits are mapped by their offset, which needs KeyCode to keep A to Z and ALPHA0 to
// ALPHA9 consecutive and in order: SDLK_c is 2 past SDLK_a and gives A + 2. Unlisted keys give
// NONE, which HandleKey drops.
KeyCode KeyCodeOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::ALPHA0) + (key - SDLK_0));
  }
  switch (key) {
    case SDLK_LEFT: return KeyCode::LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::RIGHT_ARROW;
    case SDLK_UP: return KeyCode::UP_ARROW;
    case SDLK_DOWN: return KeyCode::DOWN_ARROW;
    case SDLK_SPACE: return KeyCode::SPACE;
    case SDLK_RETURN: return KeyCode::RETURN;
    case SDLK_ESCAPE: return KeyCode::ESCAPE;
    case SDLK_BACKSPACE: return KeyCode::BACKSPACE;
    case SDLK_TAB: return KeyCode::TAB;
    case SDLK_LSHIFT: return KeyCode::LEFT_SHIFT;
    case SDLK_RSHIFT: return KeyCode::RIGHT_SHIFT;
    case SDLK_LCTRL: return KeyCode::LEFT_CONTROL;
    case SDLK_RCTRL: return KeyCode::RIGHT_CONTROL;
    default: return KeyCode::NONE;
  }
}

}  // namespace

SdlInput::~SdlInput() {
  if (controller_) SDL_GameControllerClose(controller_);
}

// Adds half a point to aim at the middle of the point, then scales and flips. For a 360 x 640
// window with a 720 x 1280 drawable, the top left point (0, 0) becomes (1, 1279).
Vec2 SdlInput::WindowToPixels(int x, int y) const {
  // Mouse events are in window points; the screen is the drawable's pixels (they differ on
  // high-density displays), and its origin is at the bottom.
  int w = 1;
  int h = 1;
  // Without a window the size stays 1 x 1, and a zero size is also replaced by 1 below, so the
  // division is always defined.
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  Vec2 screen = Screen::Size();
  float sx = screen.x / static_cast<float>(w > 0 ? w : 1);
  float sy = screen.y / static_cast<float>(h > 0 ? h : 1);
  return {(static_cast<float>(x) + 0.5f) * sx, screen.y - (static_cast<float>(y) + 0.5f) * sy};
}

// SDL gives finger positions as fractions of the window from the top left, so no window size is
// needed: y = 0 maps to the full screen height and y = 1 to 0.
Vec2 SdlInput::FingerToPixels(float x, float y) const {
  Vec2 screen = Screen::Size();
  return {x * screen.x, (1.0f - y) * screen.y};
}

// The result says whether the event type is one handled here, not whether it changed anything: a
// right click or a second finger still returns true.
bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as mouse events; the finger events below handle them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      Input::PressPointer(WindowToPixels(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      Input::MovePointer(WindowToPixels(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      Input::ReleasePointer(WindowToPixels(e.button.x, e.button.y));
      return true;
    case SDL_FINGERDOWN:
      // The first finger down is the pointer until it lifts; other fingers are ignored.
      if (fingerDown_) return true;
      fingerDown_ = true;
      finger_ = e.tfinger.fingerId;
      Input::PressPointer(FingerToPixels(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      if (fingerDown_ && e.tfinger.fingerId == finger_) Input::MovePointer(FingerToPixels(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      // Only the followed finger ends the press. Fingers that were already down do not take over;
      // the next new touch does.
      if (!fingerDown_ || e.tfinger.fingerId != finger_) return true;
      fingerDown_ = false;
      Input::ReleasePointer(FingerToPixels(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Held keys send repeats, which would otherwise look like new presses.
      if (e.key.repeat) return true;
      HandleKey(e.key.keysym.sym, e.type == SDL_KEYDOWN);
      return true;
    case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); return true;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        // A value of 16384 is about 0.5, and (0.5 - 0.2) / 0.8 gives a steer of about 0.375.
        // Without the stretch, steering would jump from 0 to 0.2 at the edge of the dead zone.
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        float magnitude = std::fabs(v);
        // Outside the dead zone the stick's range is stretched to start again at zero.
        float steer = magnitude < kStickDeadZone
                          ? 0.0f
                          : std::copysign((magnitude - kStickDeadZone) / (1.0f - kStickDeadZone), v);
        // The axis reaches -32768, which divided by 32767 falls just below -1, hence the clamp.
        Input::SetSteerStick(steer > 1.0f ? 1.0f : (steer < -1.0f ? -1.0f : steer));
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandleControllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default: return false;
  }
}

void SdlInput::HandleKey(SDL_Keycode key, bool down) {
  KeyCode code = KeyCodeOf(key);
  if (code == KeyCode::NONE) return;
  if (down) {
    Input::PressKey(code);
  } else {
    Input::ReleaseKey(code);
  }
}

// Buttons are reported as the keys they stand in for, so code that reads the keyboard needs no
// gamepad case. Other buttons are ignored.
void SdlInput::HandleControllerButton(uint8_t button, bool down) {
  KeyCode code = KeyCode::NONE;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: code = KeyCode::SPACE; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: code = KeyCode::LEFT_ARROW; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: code = KeyCode::RIGHT_ARROW; break;
    default: return;
  }
  if (down) {
    Input::PressKey(code);
  } else {
    Input::ReleaseKey(code);
  }
}

// The added event carries a device index, whereas the removed event carries an instance id; the
// two are not interchangeable. A gamepad plugged in while one is open is ignored.
void SdlInput::OpenController(int joystickIndex) {
  if (controller_ || !SDL_IsGameController(joystickIndex)) return;
  controller_ = SDL_GameControllerOpen(joystickIndex);
  if (controller_) Log::Info(std::string("[Input] Gamepad: ") + SDL_GameControllerName(controller_));
}

void SdlInput::CloseController(SDL_JoystickID id) {
  if (!controller_) return;
  SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller_);
  // Removing some other joystick must not close the gamepad in use.
  if (SDL_JoystickInstanceID(joystick) != id) return;
  SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  // No more axis events will come from it, so a stick held over at that moment would otherwise
  // keep steering.
  Input::SetSteerStick(0.0f);
}

void SdlInput::Rumble(float strength, int milliseconds) {
  if (!controller_) return;
  // Clamped before scaling so the result fits 16 bits: 0.6 becomes 39321 and anything from 1 up
  // becomes 65535. Both motors get the same level.
  auto level = static_cast<uint16_t>(std::lround(std::fmin(std::fmax(strength, 0.0f), 1.0f) * 65535.0f));
  SDL_GameControllerRumble(controller_, level, level, static_cast<uint32_t>(milliseconds));
}

}  // namespace engine
