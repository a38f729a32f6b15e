// The police lane setting: places per lane and row, and the reference models' sizes.
#include "game/police/StageSetting.h"

#include "platform/core/Log.h"
#include "platform/data/FieldVisitor.h"

#include <algorithm>

namespace game {

// Turns a vehicle's index into a place in the police frame: the index picks a lane and a row, and
// the reference model's length spaces the rows. Models are built on first use and kept in mutable
// members, so even the const getters may build one unless Prepare has run. Both kinds share the
// static helpers, each passing its own lanes, model and report flag.
SS_DEFINE_TYPE(StageSetting);

void StageSetting::LineData::Fields(engine::FieldVisitor& v) {
  v("X", X);
  v("OffsetZ", OffsetZ);
  v("OffsetY", OffsetY);
}

StageSetting::StageSetting() = default;
StageSetting::~StageSetting() = default;

void StageSetting::Fields(engine::FieldVisitor& v) {
  v("carRenderer", carRenderer);
  v("heliRenderer", heliRenderer);
  v("carLines", carLines);
  v("heliLines", heliLines);
}

const StageSetting::Model& StageSetting::ModelOf(Model& model, const engine::Asset<engine::Prefab>& source) {
  if (model.built) return model;
  // Set before the build is tried, so a failed template is logged once and not retried; its
  // renderer then stays null.
  model.built = true;
  const engine::Prefab* prefab = source.Get();
  model.tree = prefab ? prefab->Build() : nullptr;
  model.renderer = model.tree ? model.tree->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
  if (model.renderer) {
    model.bounds = model.renderer->GetBounds();
  } else {
    engine::Log::Error("[Police] The reference model '" + source.Path() + "' has no mesh renderer; its size is zero");
  }
  return model;
}

void StageSetting::Prepare() const {
  ModelOf(car_, carRenderer);
  ModelOf(heli_, heliRenderer);
}

engine::Bounds StageSetting::GetCarBound() const { return ModelOf(car_, carRenderer).bounds; }

engine::Bounds StageSetting::GetHelicopterBound() const { return ModelOf(heli_, heliRenderer).bounds; }

engine::MeshRenderer* StageSetting::GetCarRenderer() const { return ModelOf(car_, carRenderer).renderer; }

engine::MeshRenderer* StageSetting::GetHelicopterRenderer() const { return ModelOf(heli_, heliRenderer).renderer; }

engine::Vec3 StageSetting::LanePos(const std::vector<LineData>& lines, const Model& model, int index,
                                   engine::Vec3 playerPos, bool& reported) {
  // Must come before the division below, which an empty list would turn into a division by zero.
  if (lines.empty()) {
    if (!reported) engine::Log::Error("[Police] The stage setting has no lane for a police vehicle");
    reported = true;
    return {0.0f, 0.0f, playerPos.z};
  }
  int count = static_cast<int>(lines.size());
  // With 3 lanes, index 7 takes lane 1 (7 % 3) in row 2 (7 / 3), 3 model lengths behind that
  // lane's first row. The index must not be negative.
  const LineData& lane = lines[static_cast<size_t>(index % count)];
  int row = index / count;
  return {lane.X, lane.OffsetY,
          lane.OffsetZ + playerPos.z - ROW_SPACING * model.bounds.size.z * static_cast<float>(row)};
}

engine::Vec3 StageSetting::GetCarPos(int index, engine::Vec3 playerPos) const {
  return LanePos(carLines, ModelOf(car_, carRenderer), index, playerPos, carLanesReported_);
}

engine::Vec3 StageSetting::GetHelicopterPos(int index, engine::Vec3 playerPos) const {
  return LanePos(heliLines, ModelOf(heli_, heliRenderer), index, playerPos, heliLanesReported_);
}

float StageSetting::MaxReach(const std::vector<LineData>& lines, const Model& model, float m) {
  for (const LineData& lane : lines) m = std::max(m, lane.OffsetZ + model.bounds.size.z);
  return m;
}

float StageSetting::GetMaxOffsetZ() const {
  // The car result seeds the helicopter pass; starting at 0 means lanes wholly behind the runner
  // never make the reach negative.
  float m = MaxReach(carLines, ModelOf(car_, carRenderer), 0.0f);
  return MaxReach(heliLines, ModelOf(heli_, heliRenderer), m);
}

}  // namespace game
