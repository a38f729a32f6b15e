// A whole run played headless through an input script, from the lobby to the ending, as the
// game executable plays it: the game scene, the trace and the scripted start and steering.
#include "game/dev/InputScript.h"
#include "game/dev/InputScriptPlayer.h"
#include "game/dev/RunTrace.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunSummary.h"
#include "game/services/SaveManager.h"
#include "game/support/GameTest.h"
#include "platform/data/SceneManager.h"
#include "platform/services/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Plays the game scene from this script at a fixed sixtieth of a second per frame, then judges the
// run by the text of its trace. Play builds an engine, steps it, and copies results into the
// fixture before the engine goes; the tests then search the trace lines or compare whole traces.
// The script starts the run at 1 second, steers to both sides, the second time to 40, beyond the
// street, and presses next at 18 seconds, which falls inside a run of 1200 frames, or 20 seconds.
constexpr const char* kScript =
    "{\"t\": 1.0, \"do\": \"start\"}\n"
    "{\"t\": 2.5, \"do\": \"steer\", \"x\": -12}\n"
    "{\"t\": 4.0, \"do\": \"key\", \"key\": \"E\"}\n"
    "{\"t\": 5.5, \"do\": \"steer\", \"x\": 40}\n"
    "{\"t\": 18.0, \"do\": \"press\", \"button\": \"next\"}\n";

class GameFlowEndToEndTest : public game_testing::GameTest {
 protected:
  // Plays `frames` frames of the game scene with the script, tracing to `traceFile`.
  void Play(const std::string& dataDir, const std::string& traceFile, int frames) {
    // Set before the engine exists, so the save is read from and written to the given directory.
    engine::DataDirectory::Set(dataDir);
    game::InputScript script;
    std::string error;
    // A failed ASSERT here leaves only Play, and the calling test carries on with whatever the
    // fields hold.
    ASSERT_TRUE(script.Parse(kScript, "test script", error)) << error;
    ASSERT_TRUE(game::RunTrace::Open(traceFile));
    {
      // The inner scope ends the engine before the trace is closed, so a line traced during
      // teardown would still find the file open.
      engine::Engine run;
      run.GetResources().SetRoot(SS_ASSETS_DIR);
      run.GetRandom().Seed(11);
      // Installed before the scene loads, so the script is in place from the first frame.
      game::InputScriptPlayer::Install(std::move(script));
      ASSERT_TRUE(run.GetSceneManager().LoadScene("Scenes/Game"));
      for (int i = 0; i < frames; ++i) {
        run.Step(1.0f / 60.0f);
        game::GameState state = game::GameManager::Instance->GetState();
        if (state == game::GameState::GAME) {
          xInRun = game::GameManager::Instance->GetPlayerUnit()->transform().GetLocalPosition().x;
        }
        // Remembered across frames because the ending is over by the last one: the run finishes in
        // the next stage's lobby.
        sawEnding = sawEnding || state == game::GameState::ENDING;
      }
      // Written while the engine is alive and the trace open. It also makes the summary the last
      // line, which the first test relies on.
      game::RunSummary::Write();
      savedStage = game::SaveManager::Instance->GetLastStage();
      finalStage = game::GameManager::Instance->GetCurrentStage();
    }
    game::RunTrace::Close();
  }
  static std::vector<std::string> Lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The trace but for the lines that follow real time or another thread (the daily report,
  // the analytics layer's readiness, the ad network's answers), which no seed can repeat.
  static std::string ReadGameLines(const std::string& file) {
    std::ifstream in(file);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
      const bool realTime = line.find("\"event\": \"access\"") != std::string::npos ||
                            line.find("\"event\": \"analytics\"") != std::string::npos ||
                            line.find("\"event\": \"ad\"") != std::string::npos;
      if (!realTime) kept += line + "\n";
    }
    return kept;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

  bool sawEnding = false;
  // The runner's sideways place in the last frame of the run.
  float xInRun = 0.0f;
  int savedStage = -1;
  int finalStage = -1;
};

TEST_F(GameFlowEndToEndTest, AScriptedRunGoesFromTheLobbyThroughTheStageToTheEndingAndTheNextStage) {
  const std::string trace = Path() + "/run.jsonl";
  Play(Path() + "/first", trace, 1200);
  std::vector<std::string> lines = Lines(trace);
  ASSERT_GE(lines.size(), 6u);
  // The first step is frame 1, and its time is 1/60 printed as a float.
  EXPECT_EQ(lines[0], "{\"frame\": 1, \"t\": 0.016666668, \"event\": \"load\", \"stage\": 1, \"template\": 1}");
  EXPECT_TRUE(Has(lines, "\"event\": \"state\", \"state\": \"LOBBY\""));
  EXPECT_TRUE(Has(lines, "\"event\": \"state\", \"state\": \"GAME\""));
  EXPECT_TRUE(Has(lines, "\"event\": \"end\""));
  EXPECT_TRUE(Has(lines, "\"event\": \"state\", \"state\": \"ENDING\""));
  EXPECT_TRUE(Has(lines, "\"camera\": \"END_GAME\""));
  EXPECT_TRUE(Has(lines, "\"event\": \"load\", \"stage\": 2, \"template\": 2"));
  EXPECT_TRUE(Has(lines, "\"event\": \"payout\", \"from\": \"bonus\"")) << "the bonus tiles pay";
  // The frame and time at the head of the line are not fixed here, so the expected text must begin
  // exactly where the event field begins.
  EXPECT_EQ(lines.back().find("\"event\": \"summary\", \"stage\": 2, \"state\": \"LOBBY\", \"money\": 160"),
            lines.back().find("\"event\""))
      << "the money the finish paid stays: " << lines.back();
  EXPECT_TRUE(sawEnding);
  EXPECT_FLOAT_EQ(xInRun, 18.0f) << "steering stays within the street";
  // The save names the stage just finished, while the game has already moved on to stage 2.
  EXPECT_EQ(savedStage, 1);
  EXPECT_EQ(finalStage, 2);
}

// The view lines let framing be checked from outside: one at each camera change and one a
// second during the run, with the runner's feet inside the screen all the while (the script
// steers to both sides of the street).
TEST_F(GameFlowEndToEndTest, TheViewTraceFollowsEveryCameraChangeAndEverySecondOfTheRunWithTheFeetInFrame) {
  const std::string trace = Path() + "/view.jsonl";
  Play(Path() + "/view", trace, 1200);
  auto number = [](const std::string& line, const char* key) {
    size_t at = line.find(std::string("\"") + key + "\": ");
    // The 4 covers two quotes, the colon and the space: for "frame" that is 5 + 4 = 9 characters
    // up to the number. A missing key gives -1, which fails the range check on the feet.
    return at == std::string::npos ? -1.0f : std::stof(line.substr(at + std::strlen(key) + 4));
  };
  auto frame = [&](const std::string& line) { return static_cast<int>(number(line, "frame")); };
  int cameraChanges = 0;
  int views = 0;
  int lastRunView = -1;
  bool running = false;
  std::vector<std::string> lines = Lines(trace);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.find("\"state\": \"GAME\"") != std::string::npos) running = true;
    if (line.find("\"state\": \"ENDING\"") != std::string::npos) running = false;
    if (line.find("\"event\": \"camera\"") != std::string::npos) {
      ++cameraChanges;
      bool traced = false;
      // Looks only forward and only within the same frame, so the view line must follow the camera
      // line it belongs to.
      for (size_t j = i + 1; j < lines.size() && frame(lines[j]) == frame(line) && !traced; ++j) {
        traced = lines[j].find("\"event\": \"view\"") != std::string::npos;
      }
      EXPECT_TRUE(traced) << "no view line in the frame of " << line;
    }
    if (line.find("\"event\": \"view\"") == std::string::npos) continue;
    ++views;
    for (const char* key : {"feetX", "feetY"}) {
      float v = number(line, key);
      EXPECT_TRUE(v > 0.0f && v < 1.0f) << key << " in " << line;
    }
    if (running && lastRunView >= 0) {
      // One second is 60 frames, and one more is allowed for rounding. The first view of the run
      // has no predecessor and is not measured.
      EXPECT_LE(frame(line) - lastRunView, 61) << line;
    }
    if (running) lastRunView = frame(line);
  }
  EXPECT_GE(cameraChanges, 3);
  // Each camera change brings a view of its own, so the surplus must come from the timed ones.
  EXPECT_GT(views, cameraChanges + 3) << "and once a second in the run";
}

TEST_F(GameFlowEndToEndTest, TheSameSeedFrameTimeAndInputWriteTheSameTraceByteForByte) {
  // 700 frames are about 11.7 seconds, enough for the start, both steers and the key. Separate
  // data directories keep the second run from starting on the first one's save.
  Play(Path() + "/a", Path() + "/a.jsonl", 700);
  Play(Path() + "/b", Path() + "/b.jsonl", 700);
  const std::string a = ReadGameLines(Path() + "/a.jsonl");
  // Two empty traces would compare equal, so this rules that out first.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, ReadGameLines(Path() + "/b.jsonl"));
}

}  // namespace
