// Frames of the window backend under the machine's OpenGL (Mesa's software renderer under
// Xvfb here): the whole of the last stage seen from above, and the chase camera on a run, also
// at grade 5 with the whole police force on the street, where each pass is also measured by
// the driver (its time and its overdraw). Each
// iteration is one frame as the game runs it: a step, the drawing and the buffer swap at the
// portrait 720 x 1280. Without a display (run under xvfb-run) the benchmarks say so and skip.
#include "AllocationCounter.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerUnit.h"
#include "platform/backend/sdl/SdlBackendFactory.h"
#include "platform/core/Log.h"
#include "platform/data/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/services/DataDirectory.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kLastStage = 30;
constexpr float kFrame = 1.0f / 60.0f;

// The game scene on the last stage in a 720 x 1280 window, with saved progress in a scratch
// folder; none when no window opens.
class WindowGame {
 public:
  bool Open(benchmark::State& state, const engine::BackendOptions& options = {}) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!engine::SdlDisplayAvailable()) {
      state.SkipWithError("No display: run under xvfb-run -a -s \"-screen 0 720x1280x24\"");
      return false;
    }
    data_ = fs::temp_directory_path() / ("snatch-window-bench-" + std::to_string(::getpid()));
    fs::create_directories(data_);
    engine::DataDirectory::Set(data_.string());
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    if (!backend_->Open(options)) {
      state.SkipWithError("No OpenGL 3.3 window on this display");
      return false;
    }
    game::GameManager::SetFirstStage(kLastStage);
    if (!engine_.GetSceneManager().LoadScene("Scenes/Game")) {
      state.SkipWithError("The game scene does not load");
      return false;
    }
    Frames(2);
    return true;
  }

  ~WindowGame() {
    backend_->Close();
    std::error_code ignored;
    if (!data_.empty()) fs::remove_all(data_, ignored);
  }

  void Frame() {
    backend_->PumpEvents();
    engine_.Step(kFrame);
    // Round and round the path short of its end, so a timed run never reaches the finish.
    game::PlayerUnit* runner = game::GameManager::Instance->GetPlayerUnit();
    if (runner && runner->path && runner->distanceTravelled > runner->path->GetPath().GetLength() - 100.0f) {
      runner->distanceTravelled = 0.0f;
    }
    backend_->Present(engine_);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  engine::DrawStats Drawn() const { return backend_->LastDrawStats(); }

  // The main camera, taken from the camera rig and placed high over the middle of everything
  // drawn, far enough up for the whole stage to fit the portrait view, and its far plane
  // beyond the lowest of it.
  void LookAtEverything() {
    engine::Camera& camera = *engine::Camera::Main();
    if (auto* brain = camera.GetComponent<engine::CameraBrain>()) brain->SetEnabled(false);
    const auto& renderers = engine::RenderWorld::Current().Renderers();
    engine::Bounds all = renderers.front()->GetBounds();
    for (const engine::Renderer* r : renderers) all.Encapsulate(r->GetBounds());
    float halfHeight = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    float halfWidth = halfHeight * camera.GetAspect();
    float reach = std::fmax(all.size.x * 0.5f / halfWidth, all.size.z * 0.5f / halfHeight);
    // `reach` above the top of everything, seeing down past the bottom of it.
    engine::Vec3 above{all.center.x, all.Max().y + reach, all.center.z};
    camera.farClipPlane = reach + all.size.y + 100.0f;
    camera.transform().SetPositionAndRotation(above, engine::Quat::Euler({90, 0, 0}));
  }

 private:
  engine::Engine engine_;
  std::unique_ptr<engine::Backend> backend_ = engine::MakeSdlBackend();
  fs::path data_;
};

// Processor time of the whole process (the renderer's threads too), in milliseconds.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Each iteration is one frame. Besides the mean, the median frame and the processor time a
// frame over all threads (less swayed by a loaded machine than wall time) are reported.
void MeasureFrames(benchmark::State& state, WindowGame& game) {
  game.Frames(30);  // past the first uploads
  std::vector<double> millis;
  millis.reserve(1 << 16);
  bench::AllocationMeter meter(state);
  double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    game.Frame();
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  double cpu = ProcessCpuMs() - cpuStart;
  meter.Finish();
  std::sort(millis.begin(), millis.end());
  state.counters["median_ms"] = millis[millis.size() / 2];
  state.counters["cpu_ms"] = cpu / static_cast<double>(millis.size());
  // What the frames really drew.
  engine::DrawStats drawn = game.Drawn();
  state.counters["instances"] = drawn.instances;
  state.counters["culled"] = drawn.culled;
  state.counters["drawCalls"] = drawn.drawCalls;
}

void BM_WindowFrameWholeStageInView(benchmark::State& state) {
  WindowGame game;
  if (!game.Open(state)) return;
  game.LookAtEverything();
  MeasureFrames(state, game);
}
BENCHMARK(BM_WindowFrameWholeStageInView)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_WindowFrameChaseCamera(benchmark::State& state) {
  WindowGame game;
  if (!game.Open(state)) return;
  game::GameManager::Instance->GameStart();
  game.Frames(60);  // the chase camera's blend in
  MeasureFrames(state, game);
}
BENCHMARK(BM_WindowFrameChaseCamera)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A run at grade 5, reached one grade at a time, once the whole force (16 officers, 9 cars,
// 6 helicopters) is on the street.
void ReachGradeFive(WindowGame& game) {
  game::GameManager& manager = *game::GameManager::Instance;
  manager.GameStart();
  for (float stars : {20.0f, 80.0f, 100.0f, 100.0f, 100.0f}) {
    manager.AddStar(stars);
    game.Frames(30);
  }
  game.Frames(150);  // the last of the force arriving
}

void ReportForce(benchmark::State& state) {
  game::GameManager& manager = *game::GameManager::Instance;
  state.counters["grade"] = manager.GetStarGrade();
  state.counters["officers"] = static_cast<double>(manager.PoliceCount(game::PoliceType::HUMAN));
  state.counters["cars"] = static_cast<double>(manager.PoliceCount(game::PoliceType::CAR));
  state.counters["helicopters"] = static_cast<double>(manager.PoliceCount(game::PoliceType::HELICOPTER));
}

// The chase camera at grade 5 with the whole police force.
void BM_WindowFrameChaseCameraAtGradeFive(benchmark::State& state) {
  WindowGame game;
  if (!game.Open(state)) return;
  ReachGradeFive(game);
  MeasureFrames(state, game);
  ReportForce(state);
}
BENCHMARK(BM_WindowFrameChaseCameraAtGradeFive)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same frames with each pass measured by the driver: per pass, the time it took to draw
// (`<pass>_gpu_ms`) and the fragments it wrote past the depth test per pixel of the screen
// (`<pass>_px`), their sums (`gpu_ms`, `overdraw`), means over the frames. Measuring flushes
// each pass on its own, so the frame times here are not those of the game.
void BM_WindowPassesAtGradeFive(benchmark::State& state) {
  constexpr std::array<const char*, engine::kDrawPassCount> kPassNames = {
      "opaque", "sky", "transparent", "particles", "world_ui", "guides", "screen_ui"};
  WindowGame game;
  engine::BackendOptions options;
  options.measurePasses = true;
  if (!game.Open(state, options)) return;
  ReachGradeFive(game);
  game.Frames(30);
  std::array<engine::PassCost, engine::kDrawPassCount> sum{};
  int measured = 0;
  for (auto _ : state) {
    game.Frame();
    engine::DrawStats drawn = game.Drawn();
    if (!drawn.passesMeasured) continue;
    ++measured;
    for (size_t i = 0; i < sum.size(); ++i) {
      sum[i].gpuMs += drawn.passes[i].gpuMs;
      sum[i].fragments += drawn.passes[i].fragments;
    }
  }
  if (measured == 0) return;
  double pixels = static_cast<double>(engine::Screen::Width()) * static_cast<double>(engine::Screen::Height());
  double gpu = 0.0;
  double fragments = 0.0;
  for (size_t i = 0; i < sum.size(); ++i) {
    state.counters[std::string(kPassNames[i]) + "_gpu_ms"] = sum[i].gpuMs / measured;
    state.counters[std::string(kPassNames[i]) + "_px"] = sum[i].fragments / measured / pixels;
    gpu += sum[i].gpuMs;
    fragments += sum[i].fragments;
  }
  state.counters["gpu_ms"] = gpu / measured;
  state.counters["overdraw"] = fragments / measured / pixels;
  state.counters["instances"] = game.Drawn().instances;
  ReportForce(state);
}
BENCHMARK(BM_WindowPassesAtGradeFive)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
