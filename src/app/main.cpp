// The game executable: reads the command line, picks the window backend when there is a
// display (headless otherwise, or when asked), loads the first scene of the build order and
// runs the frame loop.
#include "AppLoop.h"
#include "AppOptions.h"
#include "game/bot/AutoPlayer.h"
#include "game/dev/InputScript.h"
#include "game/dev/InputScriptPlayer.h"
#include "game/dev/RunTrace.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunEnd.h"
#include "game/flow/RunSummary.h"
#include "platform/backend/desktop/WindowModule.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/data/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Guides.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/PublisherServer.h"
#include "publisher/PublisherServices.h"
#include "publisher/ReportDrain.h"
#include "publisher/access/Tollbeam.h"

#include <cstdio>
#include <memory>

namespace {

// A headless run without a frame count plays until the run ends, then lets the screen that
// follows settle this long; it gives up after the longest a stage could take.
constexpr float kSettleSeconds = 3.0f;
constexpr int kMostHeadlessFrames = 20 * 60 * 60;

std::unique_ptr<engine::Backend> PickBackend(const app::AppOptions& options) {
#ifdef SS_HAVE_SDL
  if (!options.headless && engine::WindowDisplayAvailable()) return engine::MakeWindowBackend();
  if (!options.headless) engine::Log::Info("No display: running headless");
#else
  if (!options.headless) engine::Log::Info("Built without the window backend: running headless");
#endif
  return std::make_unique<engine::HeadlessBackend>();
}

}  // namespace

int main(int argc, char** argv) {
  app::AppOptions options;
  std::string message;
  switch (app::ParseAppOptions(argc, argv, options, message)) {
    case app::ParseOutcome::Done: std::fputs(message.c_str(), stdout); return 0;
    case app::ParseOutcome::Error: std::fprintf(stderr, "%s\n", message.c_str()); return 2;
    case app::ParseOutcome::Run: break;
  }
  if (!options.dataDir.empty()) engine::DataDirectory::Set(options.dataDir);
  engine::Log::SetFile(engine::DataDirectory::Get() + "/snatch-street.log");

  // A bad script line stops the run before it starts.
  game::InputScript script;
  if (!options.input.empty() && !script.Load(options.input, message)) {
    std::fprintf(stderr, "snatch-street: %s\n", message.c_str());
    return 2;
  }
  if (!options.trace.empty() && !game::RunTrace::Open(options.trace)) return 1;
  game::GameManager::SetFirstStage(options.stage);
  if (!options.publisherUrl.empty()) engine::PublisherServer::SetBaseUrl(options.publisherUrl);
  publisher::PublisherServices publisherServices;
  game::PublisherLink::Set(&publisherServices);

  engine::Engine engine;
  engine.LeaveAssetsAtExit();
  if (options.seed) engine.GetRandom().Seed(*options.seed);
  engine::Guides::SetShown(options.guides);
  if (!options.input.empty()) game::InputScriptPlayer::Install(std::move(script));
  if (!options.autoplay.empty()) {
    game::AutoPlayer::Install(
        {*game::BotPolicy::ByName(options.autoplay), options.seed.value_or(1), options.input.empty()});
  }
  std::unique_ptr<engine::Backend> backend = PickBackend(options);
  engine::BackendOptions backendOptions;
  backendOptions.width = options.windowWidth;
  backendOptions.height = options.windowHeight;
  backendOptions.fullscreen = options.fullscreen;
  if (!backend->Open(backendOptions)) {
    engine::Log::Error("The window cannot be opened; see the lines above");
    return 1;
  }
  if (!options.screenshot.empty() && !backend->HasWindow()) {
    engine::Log::Error("--screenshot needs a display (try xvfb-run -a)");
    return 1;
  }
  // Nobody can press an ad's close button without a window: shown ads close at their end.
  engine::AdMediation::Current().SetAutoClose(!backend->HasWindow());
  // Fixed frame times run far from real time: the analytics check is waited for, so the run
  // logs the same events however busy the machine is.
  bool fixedSteps = !backend->HasWindow() || !options.screenshot.empty();
  engine::AnalyticsService::Current().SetWaitForCheck(fixedSteps);
  if (!engine.GetSceneManager().LoadScene(0)) {
    engine::Log::Error("The first scene cannot be loaded; see the lines above");
    return 1;
  }
  publisher::Tollbeam::AfterSceneLoad();
  app::LoopSettings loop;
  loop.frames = options.frames;
  game::RunEnd runEnd(kSettleSeconds);
  bool untilTheEnd = !backend->HasWindow() && !loop.frames;
  if (untilTheEnd) {
    loop.frames = kMostHeadlessFrames;
    loop.done = [&runEnd] { return runEnd.HasEnded(); };
  }
  loop.screenshot = options.screenshot;
  loop.fixedSteps = fixedSteps;
  loop.fixedStep = options.dt;
  int status = app::RunLoop(engine, *backend, loop);
  if (!backend->HasWindow()) publisher::ReportDrain::AtLastFrame();
  publisher::Tollbeam::Shutdown();
  game::PublisherLink::Set(nullptr);
  game::RunSummary::Write();
  if (untilTheEnd && options.trace.empty()) std::printf("%s\n", game::RunSummary::Describe().c_str());
  if (!game::RunTrace::Close() && status == 0) status = 1;
  backend->Close();
  return status;
}
