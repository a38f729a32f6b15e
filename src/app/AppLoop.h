// The frame loop of the executable: events, one engine step, the drawing of the frame, and
// holding the target frame rate, until the user quits or the asked-for frames have run.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Backend;
class Engine;
}  // namespace engine

namespace app {

struct LoopSettings {
  // Frames to run; none runs until the backend says quit.
  std::optional<int> frames;
  // Where to write the last frame as a PNG (empty: no screenshot).
  std::string screenshot;
  // Steps of exactly 1/60 s without waiting between frames (headless runs and screenshots,
  // so they are reproducible); otherwise real frame times at the target frame rate.
  bool fixedSteps = false;
  // The length of a fixed step.
  float fixedStep = 1.0f / 60.0f;
  // Asked after each frame; true stops the loop (none: only the frame count or the user do).
  std::function<bool()> done;
};

// Runs the loop; the process's exit status (0, or 1 when the screenshot was not written).
int RunLoop(engine::Engine& engine, engine::Backend& backend, const LoopSettings& settings);

}  // namespace app
