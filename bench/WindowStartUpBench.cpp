// Start-up and the promotion video, headless and in a window: from a fresh engine (what the
// executable builds first) to the first frame of the splash and to the first frame with the
// lobby on screen, as the game's own frame loop runs them (headless: fixed 1/60 s steps as
// fast as they go; in the window: real frame times, the splash fading on real time). Then the
// cost of one game-scene activation frame (the background load's main-thread part), and a
// lobby frame at 720 x 1280 with and without the cross-promotion video playing. The window
// benchmarks skip without a display (run under xvfb-run).
#include "AllocationCounter.h"
#include "game/flow/GameManager.h"
#include "game/services/PublisherLink.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackendFactory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/AsyncOperation.h"
#include "platform/data/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/media/VideoDecoder.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/Network.h"
#include "publisher/AsyncSceneTransfer.h"
#include "publisher/PublisherServices.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A scratch folder for saved progress, so every start is a first start.
class ScratchData {
 public:
  ScratchData() : path_(fs::temp_directory_path() / ("snatch-start-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
    engine::DataDirectory::Set(path_.string());
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Network::SetReachable(true);
  }
  ~ScratchData() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }

 private:
  fs::path path_;
};

bool LobbyShown() {
  return game::GameManager::Instance && game::GameManager::Instance->GetState() == game::GameState::LOBBY;
}

// One start: engine, backend, first scene, frames until the lobby is drawn. Seconds to the
// first splash frame and to the first lobby frame; false when the backend does not open.
bool StartOnce(bool window, double& toSplash, double& toLobby) {
  ScratchData data;
  const Clock::time_point start = Clock::now();
  engine::Engine engine;
  std::unique_ptr<engine::Backend> backend;
  if (window) {
    backend = engine::MakeSdlBackend();
  } else {
    backend = std::make_unique<engine::HeadlessBackend>();
  }
  if (!backend->Open(engine::BackendOptions{})) return false;
  publisher::PublisherServices services;
  game::PublisherLink::Set(&services);
  engine.GetSceneManager().LoadScene(0);
  Clock::time_point last = Clock::now();
  for (int frame = 0; frame < 600 && !LobbyShown(); ++frame) {
    backend->PumpEvents();
    const Clock::time_point now = Clock::now();
    engine.Step(window && frame > 0 ? static_cast<float>(Seconds(now - last)) : kFrame);
    last = now;
    backend->Present(engine);
    if (frame == 0) toSplash = Seconds(Clock::now() - start);
  }
  toLobby = Seconds(Clock::now() - start);
  game::PublisherLink::Set(nullptr);
  backend->Close();
  return LobbyShown();
}

void MeasureStart(benchmark::State& state, bool window) {
  if (window && !engine::SdlDisplayAvailable()) {
    state.SkipWithError("No display: run under xvfb-run -a -s \"-screen 0 720x1280x24\"");
    return;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  double splash = 0.0;
  double lobby = 0.0;
  double splashSum = 0.0;
  for (auto _ : state) {
    if (!StartOnce(window, splash, lobby)) {
      state.SkipWithError("The game did not reach its lobby");
      return;
    }
    state.SetIterationTime(lobby);
    splashSum += splash;
  }
  state.counters["splash_ms"] = benchmark::Counter(splashSum * 1000.0, benchmark::Counter::kAvgIterations);
}

void BM_StartToLobbyHeadless(benchmark::State& state) { MeasureStart(state, false); }
BENCHMARK(BM_StartToLobbyHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartToLobbyWindow(benchmark::State& state) { MeasureStart(state, true); }
BENCHMARK(BM_StartToLobbyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The frame in which the game scene, read in the background, is built and activated: the
// main thread's whole part of the background load. The saved progress stays between starts
// (only a first start writes its first-launch key, with the store's flush to disk).
void BM_GameSceneActivationFrame(benchmark::State& state) {
  ScratchData data;
  for (auto _ : state) {
    engine::Engine engine;
    engine.GetSceneManager().LoadScene(0);
    engine.Step(kFrame);  // the splash starts the background load
    const auto* transfer = engine.GetScene().FindRoot("Splash")->GetComponent<publisher::AsyncSceneTransfer>();
    std::shared_ptr<engine::AsyncOperation> load = transfer->asyncOp;
    while (load->Progress() < 0.9f) std::this_thread::yield();
    load->allowSceneActivation = true;
    const Clock::time_point begin = Clock::now();
    engine.Step(kFrame);
    state.SetIterationTime(Seconds(Clock::now() - begin));
    if (!load->IsDone()) state.SkipWithError("The game scene was not activated");
  }
}
BENCHMARK(BM_GameSceneActivationFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The decoding alone, one game frame of playback (1/60 s) a call: a new picture every third.
void BM_PromoVideoDecodePerFrame(benchmark::State& state) {
  auto decoder = engine::VideoDecoder::Open(std::string(SS_DEFAULT_ASSETS_DIR) + "/Videos/Promo1.webm", 180, 180);
  if (!decoder) {
    state.SkipWithError("The promotion clip cannot be decoded");
    return;
  }
  double t = 0.0;
  for (auto _ : state) {
    t += static_cast<double>(kFrame);
    if (t >= 3.0) t = 0.0;
    benchmark::DoNotOptimize(decoder->DecodeTo(t));
  }
}
BENCHMARK(BM_PromoVideoDecodePerFrame)->Unit(benchmark::kMicrosecond);

// The lobby in a 720 x 1280 window, its cross-promotion button playing or removed.
void MeasureLobbyFrame(benchmark::State& state, bool withVideo) {
  if (!engine::SdlDisplayAvailable()) {
    state.SkipWithError("No display: run under xvfb-run -a -s \"-screen 0 720x1280x24\"");
    return;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ScratchData data;
  engine::Engine engine;
  std::unique_ptr<engine::Backend> window = engine::MakeSdlBackend();
  engine::Backend& backend = *window;
  engine::BackendOptions options;
  options.vsync = false;
  if (!backend.Open(options) || !engine.GetSceneManager().LoadScene("Scenes/Game")) {
    state.SkipWithError("No window or no game scene");
    return;
  }
  engine::GameObject* promo = engine.GetScene().FindRoot("Canvas")->FindChild("Lobby/promo");
  if (!withVideo) engine::DestroyImmediate(promo);
  auto frame = [&] {
    backend.PumpEvents();
    engine.Step(kFrame);
    backend.Present(engine);
  };
  for (int i = 0; i < 30; ++i) frame();  // past the first uploads
  bench::AllocationMeter meter(state);
  for (auto _ : state) frame();
  meter.Finish();
  backend.Close();
}

void BM_WindowLobbyFrameWithPromoVideo(benchmark::State& state) { MeasureLobbyFrame(state, true); }
BENCHMARK(BM_WindowLobbyFrameWithPromoVideo)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_WindowLobbyFrameWithoutPromoVideo(benchmark::State& state) { MeasureLobbyFrame(state, false); }
BENCHMARK(BM_WindowLobbyFrameWithoutPromoVideo)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
