// Where police cars and helicopters drive around the runner: lanes per kind in the police frame
// (the runner's police root, which moves and turns with the runner along the path) and a
// reference model per kind whose box gives the vehicle's size. One data asset serves every
// stage ("Stage/Stage Setting"); it is read-only while the game runs.
//
// A reference model is named by its template; its first mesh renderer, as the template places
// it, is the model. Cars fill the lanes in order, one per lane; each further row of lanes stands
// 1.5 vehicle lengths further back.
#pragma once

#include "platform/core/Bounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Vec3.h"
#include "platform/data/AssetRef.h"
#include "platform/data/Prefab.h"
#include "platform/render/MeshRenderer.h"

#include <memory>
#include <vector>

namespace game {

class StageSetting : public engine::Object {
  SS_OBJECT(StageSetting, engine::Object)

 public:
  // One lane: its side position, its first row's forward offset from the runner and its height.
  struct LineData {
    float X = 0.0f;
    float OffsetZ = 0.0f;
    float OffsetY = 0.0f;
    void Fields(engine::FieldVisitor& v);
  };

  static constexpr float ROW_SPACING = 1.5f;

  StageSetting();
  ~StageSetting() override;

  void Fields(engine::FieldVisitor& v) override;

  engine::Bounds GetCarBound() const;
  engine::Bounds GetHelicopterBound() const;
  engine::MeshRenderer* GetCarRenderer() const;
  engine::MeshRenderer* GetHelicopterRenderer() const;
  // The place of vehicle `index` in the police frame; only `playerPos`.z counts. Without a lane
  // of the kind (broken data, logged once) the place is the runner's row at the frame's centre.
  engine::Vec3 GetCarPos(int index, engine::Vec3 playerPos) const;
  engine::Vec3 GetHelicopterPos(int index, engine::Vec3 playerPos) const;
  // How far forward the formation reaches (never below 0).
  float GetMaxOffsetZ() const;
  // Builds both reference models now, so the first vehicle of a kind reads no template mid-run.
  void Prepare() const;

  // Designer data.
  engine::Asset<engine::Prefab> carRenderer;
  engine::Asset<engine::Prefab> heliRenderer;
  std::vector<LineData> carLines;
  std::vector<LineData> heliLines;

 private:
  // A reference model built once from its template, off the scene.
  struct Model {
    std::unique_ptr<engine::GameObject> tree;
    engine::MeshRenderer* renderer = nullptr;
    engine::Bounds bounds;
    bool built = false;
  };

  static const Model& ModelOf(Model& model, const engine::Asset<engine::Prefab>& source);
  static engine::Vec3 LanePos(const std::vector<LineData>& lines, const Model& model, int index, engine::Vec3 playerPos,
                              bool& reported);
  static float MaxReach(const std::vector<LineData>& lines, const Model& model, float m);

  mutable Model car_;
  mutable Model heli_;
  mutable bool carLanesReported_ = false;
  mutable bool heliLanesReported_ = false;
};

}  // namespace game
