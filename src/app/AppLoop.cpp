// Frame timing, pacing and the closing report of frame times.
#include "AppLoop.h"

#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
// A frame that took longer (a stall, a debugger) counts as this long, so the game never jumps.
constexpr float kLongestStep = 0.1f;
constexpr int kDefaultFrameRate = 60;

float Seconds(Clock::duration d) { return std::chrono::duration<float>(d).count(); }

struct FrameTimes {
  int frames = 0;
  float workSeconds = 0.0f;
  // From the end of the first frame (which loads the first stage) to the end of the last.
  Clock::time_point afterFirst;
};

void Report(const FrameTimes& times, bool window) {
  if (times.frames <= 0) return;
  if (!window) {
    engine::Log::Info(
        engine::Format("Ran {0} frames headless ({1:F1} s of game time)", times.frames, engine::Time::GameTime()));
    return;
  }
  float work = times.workSeconds / static_cast<float>(times.frames) * 1000.0f;
  float shownSeconds = Seconds(Clock::now() - times.afterFirst);
  float shown = times.frames > 1 && shownSeconds > 0.0f ? static_cast<float>(times.frames - 1) / shownSeconds : 0.0f;
  engine::Log::Info(
      engine::Format("Ran {0} frames: {1:F2} ms of work a frame ({2:F0} frames per second possible), "
                     "{3:F1} frames per second shown",
                     times.frames, work, work > 0.0f ? 1000.0f / work : 0.0f, shown));
}

}  // namespace

int RunLoop(engine::Engine& engine, engine::Backend& backend, const LoopSettings& settings) {
  Clock::time_point last = Clock::now();
  Clock::time_point nextFrame = last;
  FrameTimes times;
  int& count = times.frames;
  while (!settings.frames || count < *settings.frames) {
    Clock::time_point frameStart = Clock::now();
    if (!backend.PumpEvents()) break;
    float dt =
        settings.fixedSteps || count == 0 ? settings.fixedStep : std::min(Seconds(frameStart - last), kLongestStep);
    last = frameStart;
    bool lastFrame = settings.frames && count + 1 == *settings.frames;
    if (lastFrame && !settings.screenshot.empty()) backend.CaptureNextFrame();
    engine.Step(dt);
    backend.Present(engine);
    ++count;
    Clock::time_point frameEnd = Clock::now();
    times.workSeconds += Seconds(frameEnd - frameStart);
    if (count == 1) times.afterFirst = frameEnd;
    if (settings.done && settings.done()) break;
    if (settings.fixedSteps || !backend.HasWindow()) continue;
    int fps = engine.GetClock().TargetFrameRate();
    auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / (fps > 0 ? fps : kDefaultFrameRate)));
    // Frames start on a fixed beat, so a sleep that wakes late costs the next frame's wait
    // instead of the frame rate; a frame more than a beat late starts a new beat.
    nextFrame += period;
    if (nextFrame + period < frameEnd) nextFrame = frameEnd;
    std::this_thread::sleep_until(nextFrame);
  }
  Report(times, backend.HasWindow());
  if (settings.screenshot.empty()) return 0;
  return backend.SaveScreenshot(settings.screenshot) ? 0 : 1;
}

}  // namespace app
