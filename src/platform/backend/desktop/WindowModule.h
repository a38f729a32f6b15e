// The window backend as a loadable module (snatch-street-window.so, next to the executable):
// SDL, OpenGL and the display and sound libraries behind them are loaded only when a window is
// wanted, so a headless run never maps or relocates them.
#pragma once

#include "platform/backend/Backend.h"

#include <memory>

namespace engine {

// True when the environment names a display (X11 or Wayland).
bool DisplayNamed();
// True when a display can be reached and the window module loads (it says why not, once).
bool WindowDisplayAvailable();
// A window backend, not yet opened; none when the module cannot be loaded.
std::unique_ptr<Backend> MakeWindowBackend();

}  // namespace engine
