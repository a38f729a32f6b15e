// A stretch of the path with its own ground model. While the runner is inside the area's trigger
// volume it keeps to the ground found by a downward ray; the runner's contact handling sets and
// clears its current split area. At run time the area only answers queries; its level tools
// size the trigger volume to the area's models and measure the area's sideways offset from its
// ground model.
#pragma once

#include "game/street/StreetObject.h"
#include "platform/core/Bounds.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace game {

class StreetSplitArea : public StreetObject {
  SS_OBJECT(StreetSplitArea, StreetObject)

 public:
  StreetSplitArea() : StreetObject(StreetType::SPLIT) {}

  void Fields(engine::FieldVisitor& v) override;

  // The trigger volume's world bounds as they are now (an empty box at the area without one).
  engine::Bounds GetBounds() const;
  float GetRelationX() const { return relationX; }

  // Level tools: the trigger volume from the models, and the offset from the ground model
  // (with the guides).
  void AutoColliderSize();
  void OnDrawGizmos();

  engine::Ref<engine::BoxCollider> boxCol;
  engine::Ref<engine::MeshRenderer> groundRender;
  float relationX = 0.0f;
};

}  // namespace game
