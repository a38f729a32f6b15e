// The window backend as the rest of the program sees it: a plain Backend, so that SDL's and
// OpenGL's headers stay inside this folder. Programs that link the backend call the two
// functions; the game loads it as a module and finds them under the entry names.
#pragma once

#include "platform/backend/Backend.h"

#include <memory>

namespace engine {

// True when a display can be reached (a window can be opened).
bool SdlDisplayAvailable();
// A window backend, not yet opened.
std::unique_ptr<Backend> MakeSdlBackend();

// The module's C entry points: bool() and Backend*() (the caller owns the backend).
inline constexpr const char* kWindowDisplayAvailableEntry = "snatch_street_window_display_available";
inline constexpr const char* kMakeWindowBackendEntry = "snatch_street_make_window_backend";

}  // namespace engine

extern "C" bool snatch_street_window_display_available();
extern "C" engine::Backend* snatch_street_make_window_backend();
