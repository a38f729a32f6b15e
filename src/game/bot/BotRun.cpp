// Playing one stage headless and reading its trace back.
#include "game/bot/BotRun.h"

#include "game/bot/AutoPlayer.h"
#include "game/dev/RunTrace.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/PublisherServer.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace game {

namespace {

namespace fs = std::filesystem;

// A scratch folder for one run's saved progress (and trace), removed with the run; the data
// folder in use before is put back.
class ScratchFolder {
 public:
  // mkdtemp writes the chosen name over the X's, hence the writable, null-terminated copy. If it
  // fails, path_ stays empty and the previous data folder remains in use.
  ScratchFolder() : previous_(engine::DataDirectory::Get()) {
    std::string pattern = (fs::temp_directory_path() / "snatch-bot-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (const char* made = mkdtemp(buffer.data())) path_ = made;
    engine::DataDirectory::Set(path_.empty() ? previous_ : path_);
  }
  // The old folder is put back before the scratch one goes, so the data directory doesn't point at
  // a removed path. The error_code overload keeps a failed removal from throwing out of a
  // destructor.
  ~ScratchFolder() {
    engine::DataDirectory::Set(previous_);
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // A copy would remove the same folder a second time.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string File(const std::string& name) const { return (fs::path(path_.empty() ? "." : path_) / name).string(); }

 private:
  std::string previous_;
  std::string path_;
};

// A death ends the run at once, but an ending counts only when the camera has reached its END_GAME
// view, so the frames in between are still played.
bool RunIsOver(const GameManager& game) {
  if (game.GetState() == GameState::DEATH) return true;
  return game.GetState() == GameState::ENDING && CameraManager::Instance &&
         CameraManager::Instance->GetCurrentType() == CameraType::END_GAME;
}

// Plays frames until the run is over; the number of frames played.
int PlayFrames(engine::Engine& engine, const BotRunRequest& request) {
  // One step brings the loaded scene to life; the stage can be prepared only after it, and the bot
  // taps start no sooner than the next step.
  engine.Step(request.dt);
  GameManager* game = GameManager::Instance;
  if (!game || !game->GetStageObject()) return 1;
  if (request.prepare) request.prepare(*game->GetStageObject());
  int frames = 1;
  // The limit includes the step already made: 300 s at 1/60 s is about 18000 frames. dt must be
  // above zero.
  const int most = static_cast<int>(request.maxSeconds / request.dt);
  for (; frames < most && !RunIsOver(*game); ++frames) engine.Step(request.dt);
  return frames;
}

}  // namespace

BotRunRecord BotRun::Play(const BotRunRequest& request) {
  const auto start = std::chrono::steady_clock::now();
  // Declared outside the engine's block, so the folder outlives the engine and is still there when
  // the trace is read.
  ScratchFolder scratch;
  const std::string trace = request.trace.empty() ? scratch.File("trace.jsonl") : request.trace;
  int frames = 0;
  int errors = 0;
  {
    // Created before the engine so that errors from its setup are captured as well.
    engine::LogCapture log;
    engine::Engine engine;
    // A rehearsal: nothing of it reaches the publisher's server.
    engine::PublisherServer::SetEnabled(false);
    if (!request.assets.empty()) engine.GetResources().SetRoot(request.assets);
    engine.GetRandom().Seed(request.seed);
    // Seed, first stage, trace and bot are all set before the scene loads, because loading may
    // already use them.
    GameManager::SetFirstStage(request.stage);
    RunTrace::Open(trace);
    AutoPlayer::Install({request.policy, request.seed, true});
    // A failed load leaves frames at 0; the logged errors are still counted and the record still
    // returned.
    if (engine.GetSceneManager().LoadScene("Scenes/Game")) frames = PlayFrames(engine, request);
    // Closed before ReadTrace opens the same file, so that the last lines are in it.
    RunTrace::Close();
    // The first stage is static and outlives this engine; clearing it keeps the choice from
    // leaking into the next game in the process.
    GameManager::SetFirstStage(std::nullopt);
    errors = static_cast<int>(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Exception));
  }
  BotRunRecord record = ReadTrace(trace);
  // ReadTrace returns a whole new record, so what the trace can't tell is filled in afterwards.
  record.frames = frames;
  record.errors = errors;
  record.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return record;
}

int BotRun::GradeOf(float value) {
  const float steps[] = {GameManager::STAR_VALUE1, GameManager::STAR_VALUE2, GameManager::STAR_VALUE3,
                         GameManager::STAR_VALUE4, GameManager::STAR_VALUE5};
  // Counts the thresholds reached, equality included: below all five gives 0, and a value equal to
  // the lowest gives at least 1.
  return static_cast<int>(std::count_if(std::begin(steps), std::end(steps), [&](float s) { return value >= s; }));
}

BotRunRecord BotRun::ReadTrace(const std::string& file) {
  BotRunRecord record;
  std::ifstream in(file);
  std::string line;
  float started = 0.0f;
  while (std::getline(in, line)) {
    // With exceptions off, a broken line parses to a discarded value, which is not an object and
    // is skipped. A missing key reads as null, so it fails the type tests too.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j["event"].is_string() || !j["t"].is_number()) continue;
    const std::string event = j["event"];
    const float t = j["t"];
    if (event == "state" && j["state"] == "GAME") {
      started = t;
    } else if (event == "theft") {
      ++record.thefts;
    } else if (event == "sale") {
      ++record.sales;
    } else if (event == "bot") {
      ++record.botSteps;
    } else if (event == "contact" && j["type"] == "OBSTACLE") {
      ++record.obstacleHits;
    } else if (event == "star" && j["value"].is_number()) {
      record.peakStars = std::max(record.peakStars, j["value"].get<float>());
      record.peakStarGrade = std::max(record.peakStarGrade, GradeOf(j["value"].get<float>()));
    } else if (event == "end" || event == "death") {
      // Times are measured from the latest GAME state: a start at 2.5 and an end at 40 give 37.5
      // seconds.
      record.time = t - started;
      record.died = event == "death";
    } else if (event == "cleared" && j["income"].is_number()) {
      // Reaching the end is not enough to be finished: without a cleared line carrying a numeric
      // income, the income and its grade stay 0.
      record.finished = true;
      record.income = j["income"];
      record.incomeGrade = GradeOf(record.income);
    }
  }
  return record;
}

}  // namespace game
