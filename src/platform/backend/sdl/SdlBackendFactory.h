// The window backend as the rest of the program sees it: a plain Backend, so that SDL's and
// OpenGL's headers stay inside this folder.
#pragma once

#include "platform/backend/Backend.h"

#include <memory>

namespace engine {

// True when a display can be reached (a window can be opened).
bool SdlDisplayAvailable();
// A window backend, not yet opened.
std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace engine
