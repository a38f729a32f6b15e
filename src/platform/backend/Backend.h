// What the frame loop needs from the platform it runs on: a window (or none), the events of
// the user turned into the input state, the drawing of each frame, sound out, and pictures of
// the screen. The engine owns this interface; the headless backend and the SDL/OpenGL backend
// implement it, and the same game runs on either.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct BackendOptions {
  // The window's size in pixels (portrait by default); headless, the screen's size.
  int width = 720;
  int height = 1280;
  bool fullscreen = false;
  bool vsync = true;
  // Smoother 3D edges. Cheap on phone GPUs, but it multiplies the shading work of a software
  // renderer (Mesa's llvmpipe under Xvfb) about fourfold, so it is off unless asked for.
  bool multisample = false;
  // Has the driver time each pass of every frame and count the fragments it writes (see
  // DrawStats::passes). For measuring only: each pass is then flushed on its own, which costs
  // speed; off, nothing of it is done.
  bool measurePasses = false;
  std::string title = "Snatch Street";
};

// The passes of a frame, in the order they are drawn.
enum class DrawPass { OPAQUE_MESHES, SKY, TRANSPARENT_MESHES, PARTICLES, WORLD_CANVASES, GUIDES, SCREEN_CANVASES };
constexpr int kDrawPassCount = 7;

// What the driver measured of one pass: the time it took to draw it, and the fragments that
// passed the depth test (shaded and written; those a shader discards are not counted).
struct PassCost {
  double gpuMs = 0.0;
  double fragments = 0.0;
};

// What the last frame drew of the scene: for the frame-time line and the benchmarks.
struct DrawStats {
  int drawCalls = 0;
  int instances = 0;
  int culled = 0;
  int particles = 0;
  // With BackendOptions::measurePasses, the costs of each pass (by DrawPass) of a frame drawn
  // a few frames earlier: the driver is not waited for.
  bool passesMeasured = false;
  std::array<PassCost, kDrawPassCount> passes{};
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the window and devices and sets the screen size; false (logged) when it cannot.
  virtual bool Open(const BackendOptions& options) = 0;
  virtual void Close() = 0;
  // Hands the user's events since the last call to the input state and the screen size;
  // false once the user asked to quit (closed the window, pressed Escape).
  virtual bool PumpEvents() = 0;
  // Draws the running engine's scene and canvases, shows the frame and feeds the sound device.
  virtual void Present(Engine& engine) = 0;
  // Keeps the pixels of the next frame presented, for SaveScreenshot.
  virtual void CaptureNextFrame() = 0;
  // Writes the captured frame as a PNG; false (logged) when there is nothing to write.
  virtual bool SaveScreenshot(const std::string& file) = 0;
  // The captured frame's RGBA pixels, bottom row first (empty before a capture or without pixels).
  virtual const std::vector<uint8_t>& CapturedPixels(int& width, int& height) const = 0;
  // True when there are pixels (a window), so screenshots and frame pacing make sense.
  virtual bool HasWindow() const = 0;
  // What the last frame drew (nothing without a window or before the first frame).
  virtual DrawStats LastDrawStats() const = 0;
};

}  // namespace engine
