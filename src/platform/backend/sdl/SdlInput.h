// Turns SDL's events into the input state: the mouse and the first finger drive the one
// pointer (pixels from the bottom left of the drawable), keys map to key codes, and a
// gamepad's left stick steers (its A button is Space, its d-pad the arrows). The gamepad also
// rumbles for haptic feedback.
#pragma once

#include "platform/core/Vec2.h"

#include <SDL.h>

namespace engine {

class SdlInput {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // The window whose coordinates mouse events are in.
  void SetWindow(SDL_Window* window) { window_ = window; }
  // Handles one event; false when it was not an input event.
  bool Handle(const SDL_Event& event);
  // A short rumble of the open gamepad, if there is one; strength 0 to 1.
  void Rumble(float strength, int milliseconds);

 private:
  Vec2 WindowToPixels(int x, int y) const;
  Vec2 FingerToPixels(float x, float y) const;
  void HandleKey(SDL_Keycode key, bool down);
  void HandleControllerButton(uint8_t button, bool down);
  void OpenController(int joystickIndex);
  void CloseController(SDL_JoystickID id);

  SDL_Window* window_ = nullptr;
  SDL_GameController* controller_ = nullptr;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
};

}  // namespace engine
