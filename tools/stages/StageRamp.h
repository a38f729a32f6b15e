// The intended difficulty ramp, written down beside the stage tools (tools/stages/Ramp.json):
// for every stage and bot policy, the band its income should fall in and the share of runs
// that may die. Stage verification holds the stages to it; the stage generator builds each
// stage's money tower tall enough for the top of its bands.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace stages {

struct RampBand {
  float incomeLow = 0.0f;
  float incomeHigh = 0.0f;
  // The most runs (a share, 0 to 1) that may end in a death.
  float deathRate = 0.0f;
};

class StageRamp {
 public:
  // Reads the ramp; none (with `error` set) when the file is missing or malformed.
  static std::optional<StageRamp> Load(const std::string& file, std::string& error);

  // The band of `stage` for `policy`; none when the ramp does not say.
  std::optional<RampBand> Band(int stage, const std::string& policy) const;
  // The highest income any policy's band allows on `stage` (0 when none).
  float TopIncome(int stage) const;

 private:
  std::map<std::pair<int, std::string>, RampBand> bands_;
};

}  // namespace stages
