// The headless backend: sets the screen size and otherwise lets the engine run alone.
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace engine {

bool HeadlessBackend::Open(const BackendOptions& options) {
  Screen::SetSize(options.width, options.height);
  Input::SetScreenSize(Screen::Size());
  return true;
}

void HeadlessBackend::Present(Engine& /*engine*/) {}

bool HeadlessBackend::SaveScreenshot(const std::string& file) {
  Log::Error("[Backend] No screenshot headless: nothing is drawn (" + file + " not written)");
  return false;
}

}  // namespace engine
