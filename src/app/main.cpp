// The game executable: reads the command line, loads the first scene of the build order and
// runs the frame loop.
#include <cstdio>

#include "AppOptions.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/DataDirectory.h"

namespace {

constexpr int kDefaultHeadlessFrames = 600;
constexpr float kFrameTime = 1.0f / 60.0f;

int RunHeadless(engine::Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Step(kFrameTime);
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

  engine::Engine engine;
  if (options.seed) engine.GetRandom().Seed(*options.seed);
  if (!engine.GetSceneManager().LoadScene(0)) {
    engine::Log::Error("The first scene cannot be loaded; see the lines above");
    return 1;
  }
  return RunHeadless(engine, options.frames.value_or(kDefaultHeadlessFrames));
}
