// Frame timing, pacing and the closing report of frame times.
#include "AppLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/backend/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
// A frame that took longer (a stall, a debugger) counts as this long, so the game never jumps.
constexpr float kLongestStep = 0.1f;
constexpr int kDefaultFrameRate = 60;

float Seconds(Clock::duration d) { return std::chrono::duration<float>(d).count(); }

void Report(int frames, float workSeconds, float wallSeconds, bool window) {
  if (frames <= 0) return;
  float work = workSeconds / static_cast<float>(frames) * 1000.0f;
  if (!window) {
    engine::Log::Info(engine::Format("Ran {0} frames headless ({1:F1} s of game time)", frames, engine::Time::GameTime()));
    return;
  }
  engine::Log::Info(engine::Format("Ran {0} frames: {1:F2} ms of work a frame ({2:F0} frames per second possible), "
                                   "{3:F1} frames per second shown",
                                   frames, work, work > 0.0f ? 1000.0f / work : 0.0f,
                                   wallSeconds > 0.0f ? static_cast<float>(frames) / wallSeconds : 0.0f));
}

}  // namespace

int RunLoop(engine::Engine& engine, engine::Backend& backend, const LoopSettings& settings) {
  Clock::time_point started = Clock::now();
  Clock::time_point last = started;
  float workSeconds = 0.0f;
  int count = 0;
  while (!settings.frames || count < *settings.frames) {
    Clock::time_point frameStart = Clock::now();
    if (!backend.PumpEvents()) break;
    float dt = settings.fixedSteps || count == 0 ? settings.fixedStep : std::min(Seconds(frameStart - last), kLongestStep);
    last = frameStart;
    bool lastFrame = settings.frames && count + 1 == *settings.frames;
    if (lastFrame && !settings.screenshot.empty()) backend.CaptureNextFrame();
    engine.Step(dt);
    backend.Present(engine);
    ++count;
    workSeconds += Seconds(Clock::now() - frameStart);
    if (settings.fixedSteps || !backend.HasWindow()) continue;
    int fps = engine.GetClock().TargetFrameRate();
    auto period = std::chrono::duration<double>(1.0 / (fps > 0 ? fps : kDefaultFrameRate));
    std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(period));
  }
  Report(count, workSeconds, Seconds(Clock::now() - started), backend.HasWindow());
  if (settings.screenshot.empty()) return 0;
  return backend.SaveScreenshot(settings.screenshot) ? 0 : 1;
}

}  // namespace app
