// Reading the ramp file: {"stages": [{"stage": 1, "best": {"income": [lo, hi], "deaths": 0},
// "casual": {...}}, ...]}; every other key is a designer's note and is skipped.
#include "StageRamp.h"

#include "platform/data/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace stages {

namespace {

// Any extra key in `j` is ignored. A false return covers both a missing or mistyped field and
// numbers out of range, and `band` may already be partly filled by then, so the caller must drop
// it.
bool ReadBand(const nlohmann::json& j, RampBand& band) {
  auto income = j.find("income");
  auto deaths = j.find("deaths");
  if (income == j.end() || !income->is_array() || income->size() != 2 || !(*income)[0].is_number() ||
      !(*income)[1].is_number() || deaths == j.end() || !deaths->is_number()) {
    return false;
  }
  band.incomeLow = (*income)[0].get<float>();
  band.incomeHigh = (*income)[1].get<float>();
  band.deathRate = deaths->get<float>();
  // A band of a single value, such as [50, 50], passes, while [50, 40] fails.
  return band.incomeLow <= band.incomeHigh && band.deathRate >= 0.0f && band.deathRate <= 1.0f;
}

}  // namespace

std::optional<StageRamp> StageRamp::Load(const std::string& file, std::string& error) {
  std::optional<nlohmann::json> data = engine::ReadJsonFile(file);
  if (!data || !data->is_object() || !data->contains("stages") || !(*data)["stages"].is_array()) {
    error = "'" + file + "' holds no list of stages";
    return std::nullopt;
  }
  StageRamp ramp;
  for (const nlohmann::json& row : (*data)["stages"]) {
    // The number must be a JSON integer: 3 is accepted, 3.0 is refused just like a missing one.
    auto stage = row.is_object() ? row.find("stage") : row.end();
    if (!row.is_object() || stage == row.end() || !stage->is_number_integer()) {
      error = "'" + file + "': a row without a stage number";
      return std::nullopt;
    }
    for (auto it = row.begin(); it != row.end(); ++it) {
      // Whatever its key, an object in the row counts as a policy, so a note may be a string,
      // number or list, but an object without a valid band fails the whole load.
      if (!it.value().is_object()) continue;
      RampBand band;
      if (!ReadBand(it.value(), band)) {
        error = "'" + file + "': stage " + std::to_string(stage->get<int>()) + ", " + it.key() +
                ": expected {\"income\": [low, high], \"deaths\": share}";
        return std::nullopt;
      }
      // If a stage and policy appear twice, the later band replaces the earlier one.
      ramp.bands_[{stage->get<int>(), it.key()}] = band;
    }
  }
  return ramp;
}

std::optional<RampBand> StageRamp::Band(int stage, const std::string& policy) const {
  auto it = bands_.find({stage, policy});
  if (it == bands_.end()) return std::nullopt;
  return it->second;
}

// Highs of 120 and 80 on one stage give 120; the search starts at 0, so the result is never
// negative.
float StageRamp::TopIncome(int stage) const {
  float top = 0.0f;
  for (const auto& [key, band] : bands_) {
    if (key.first == stage) top = std::max(top, band.incomeHigh);
  }
  return top;
}

}  // namespace stages
