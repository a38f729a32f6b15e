// The window backend: an SDL2 window (portrait 720 x 1280 by default, resizable, optionally
// full screen) with an OpenGL 3.3 core context loaded through libepoxy, vsync when the driver
// offers it, SDL's events turned into the input state, the scene and canvas renderers, the
// sound device, gamepad rumble for haptics, the guides overlay, and PNG screenshots of what
// was drawn. This folder
// is the only place that includes SDL or OpenGL.
#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/sdl/GlPassQueries.h"
#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/backend/sdl/GuidesRenderer.h"
#include "platform/backend/sdl/SceneRenderer.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/UiRenderer.h"
#include "platform/services/Haptics.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class SdlBackend : public Backend {
 public:
  SdlBackend() = default;
  ~SdlBackend() override;

  // True when a display can be reached (a window can be opened).
  static bool DisplayAvailable();

  bool Open(const BackendOptions& options) override;
  void Close() override;
  bool PumpEvents() override;
  void Present(Engine& engine) override;
  void CaptureNextFrame() override { captureNext_ = true; }
  bool SaveScreenshot(const std::string& file) override;
  bool HasWindow() const override { return window_ != nullptr; }
  const std::vector<uint8_t>& CapturedPixels(int& width, int& height) const override {
    width = capturedWidth_;
    height = capturedHeight_;
    return captured_;
  }
  DrawStats LastDrawStats() const override;

  // Turns a haptic kind into a short gamepad rumble.
  void Rumble(HapticType type);

 private:
  void UpdateScreenSize();
  void TellApplicationState(const SDL_Event& e);
  void SetPaused(bool paused);
  void Capture();

  SDL_Window* window_ = nullptr;
  // Whether the scene was last told the app is paused (minimised or in the background).
  bool paused_ = false;
  SDL_GLContext context_ = nullptr;
  bool videoStarted_ = false;
  bool quit_ = false;
  bool captureNext_ = false;
  int capturedWidth_ = 0;
  int capturedHeight_ = 0;
  std::vector<uint8_t> captured_;
  SdlInput input_;
  SdlAudio audio_;
  std::unique_ptr<GlTextureCache> textures_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<GuidesRenderer> guides_;
  // Only when the passes are measured.
  std::unique_ptr<GlPassQueries> passes_;
};

}  // namespace engine
