// The window backend behind a header that names no SDL type.
#include "platform/backend/sdl/SdlBackendFactory.h"

#include "platform/backend/sdl/SdlBackend.h"

namespace engine {

bool SdlDisplayAvailable() { return SdlBackend::DisplayAvailable(); }

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace engine

bool snatch_street_window_display_available() { return engine::SdlDisplayAvailable(); }

engine::Backend* snatch_street_make_window_backend() { return engine::MakeSdlBackend().release(); }
