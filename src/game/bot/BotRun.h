// One stage played headless by the autoplay bot, from the lobby to the end of the run, in a
// fresh engine with its own scratch folder for saved progress, and what the run did, read back
// from its own trace (so a designer's table and the trace can never disagree). Runs in the
// time the simulation takes, not in real time.
#pragma once

#include "game/bot/BotPolicy.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

struct BotRunRequest {
  int stage = 1;
  BotPolicy policy;
  uint64_t seed = 1;
  // The assets folder; empty: the game's own.
  std::string assets;
  // Where the trace goes; empty: a scratch file removed afterwards.
  std::string trace;
  float dt = 1.0f / 60.0f;
  // A run still going after this much game time counts as not finished.
  float maxSeconds = 300.0f;
  // Called once the stage has loaded, before the run starts (tests change the stage here).
  std::function<void(engine::GameObject& stage)> prepare;
};

struct BotRunRecord {
  bool finished = false;
  bool died = false;
  // Seconds of game time from the start of the run to the end of the path (or the death).
  float time = 0.0f;
  int thefts = 0;
  int sales = 0;
  int obstacleHits = 0;
  // Plan steps the bot committed to.
  int botSteps = 0;
  // The run's income when the stage was cleared (0 otherwise), and its grade.
  float income = 0.0f;
  int incomeGrade = 0;
  float peakStars = 0.0f;
  int peakStarGrade = 0;
  int frames = 0;
  // Errors logged while the stage loaded and ran.
  int errors = 0;
  double wallSeconds = 0.0;
};

class BotRun {
 public:
  static BotRunRecord Play(const BotRunRequest& request);
  // The record of a trace file's lines.
  static BotRunRecord ReadTrace(const std::string& file);
  // The grade (0 to 5) of a crime-star or income value, by the game's five thresholds.
  static int GradeOf(float value);
};

}  // namespace game
