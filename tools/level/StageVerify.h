// Stage verification, a level operation: every chosen stage is played headless by the
// autoplay bot with every chosen policy and seed; a table per stage and policy shows what the
// runs did (finished or died, time, thefts, sales, income and its grade, peak crime grade,
// obstacle hits) and whether the stage keeps to its band of the intended ramp. With `write`
// the best-played results are stored in each stage's balance helper as its expected time,
// money, money grade and stars; nothing else in the file changes.
//
// A stage whose balance helper is marked `live` ships: leaving its band fails the
// verification. A stage still in the works (not live) is reported only.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace level {

struct VerifyRequest {
  std::vector<int> stages;
  std::vector<std::string> policies = {"best", "casual"};
  int seeds = 3;
  bool write = false;
  // The assets folder the stages are read from and written to.
  std::string assets;
  std::string ramp;
  // Keep every run's trace in this folder (empty: keep none).
  std::string traces;
  // Show a progress bar on standard error.
  bool progress = false;
};

struct StageRow {
  int stage = 0;
  std::string policy;
  int runs = 0;
  int finished = 0;
  int died = 0;
  float time = 0.0f;
  float thefts = 0.0f;
  float sales = 0.0f;
  // Over the finished runs.
  float income = 0.0f;
  float incomeLow = 0.0f;
  float incomeHigh = 0.0f;
  float peakStars = 0.0f;
  int peakStarGrade = 0;
  float obstacleHits = 0.0f;
  // Game seconds played per second of wall time.
  double speedUp = 0.0;
  bool live = false;
  // "ok", "LOW", "HIGH", "DIES", "unfinished", "no band", "load errors".
  std::string verdict;
  bool ok = true;
};

struct VerifyResult {
  bool ok = false;
  std::vector<StageRow> rows;
  std::vector<std::string> messages;
};

// Reads "1-30", "4", "1-5,9,12-14"; false for anything else or a stage below 1.
bool ParseStageList(const std::string& text, std::vector<int>& stages);

// Plays, prints the table to `out` as rows come in, and writes the expected values.
VerifyResult Verify(const VerifyRequest& request, std::FILE* out);

// The values verification stores with a stage.
struct ExpectedValues {
  double time = 0.0;
  double money = 0.0;
  std::string moneyGrade;
  double star = 0.0;
};

// Replaces the four expected values of the balance helper on the root of the stage file;
// every other byte of the file stays as it was. False (with `error`) when the file has no
// balance helper on its root or cannot be written.
bool WriteExpected(const std::string& file, const ExpectedValues& values, std::string& error);

}  // namespace level
