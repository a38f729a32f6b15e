// The game executable: reads the command line, loads the first scene of the build order and
// runs the frame loop.
#include <cstdio>

#include "AppOptions.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunSummary.h"
#include "game/services/InputScript.h"
#include "game/services/InputScriptPlayer.h"
#include "game/services/RunTrace.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/DataDirectory.h"

namespace {

constexpr int kDefaultHeadlessFrames = 600;

int RunHeadless(engine::Engine& engine, int frames, float frameTime) {
  for (int i = 0; i < frames; ++i) engine.Step(frameTime);
  engine::Log::Info(engine::Format("Ran {0} frames headless ({1:F1} s of game time)", frames,
                                   engine.GetClock().GameTime()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::AppOptions options;
  std::string message;
  switch (app::ParseAppOptions(argc, argv, options, message)) {
    case app::ParseOutcome::Done:
      std::fputs(message.c_str(), stdout);
      return 0;
    case app::ParseOutcome::Error:
      std::fprintf(stderr, "%s\n", message.c_str());
      return 2;
    case app::ParseOutcome::Run:
      break;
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

  engine::Engine engine;
  if (options.seed) engine.GetRandom().Seed(*options.seed);
  if (!options.input.empty()) game::InputScriptPlayer::Install(std::move(script));
  if (!engine.GetSceneManager().LoadScene(0)) {
    engine::Log::Error("The first scene cannot be loaded; see the lines above");
    return 1;
  }
  int result = RunHeadless(engine, options.frames.value_or(kDefaultHeadlessFrames), options.dt);
  game::RunSummary::Write();
  game::RunTrace::Close();
  return result;
}
