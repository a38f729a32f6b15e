// A market stall beside the street where carried goods are sold. While the runner stands in its
// trigger volume the runner's selling routine sells goods one by one at the area's sell ratio
// onto the landing point nearest to the runner. A stall on the left side also carries its
// police bounds, a box the game manager tests every frame to move the police formation aside.
//
// At run time the area only answers queries. Its level tools keep the sign texts in step with
// the sell ratio, compute the police bounds from the trigger volume, and store and apply the
// left and right layouts of the stall's four models ("Market1", "Market2", "Market3", "Sign").
#pragma once

#include "game/street/SellAreaDirection.h"
#include "game/street/StreetObject.h"
#include "platform/core/Bounds.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ui/Text.h"

#include <array>
#include <vector>

namespace game {

class StreetSellArea : public StreetObject {
  SS_OBJECT(StreetSellArea, StreetObject)

 public:
  static constexpr std::array<const char*, 4> MODEL_NAMES = {"Market1", "Market2", "Market3", "Sign"};

  StreetSellArea() : StreetObject(StreetType::SELL) {}

  void Fields(engine::FieldVisitor& v) override;

  float GetSellRatio() const { return sellRatio; }
  SellAreaDirection GetDirection() const { return dir; }
  engine::Bounds GetPoliceBounds() const { return policeBounds; }
  // The landing point nearest to `position`; on equal distances the earlier one. None only for
  // an area without landing points.
  engine::Transform* GetNearestSellStackPosition(engine::Vec3 position) const;

  // Level tools: the sign texts (on every value change), the police bounds (with the guides),
  // and the stall layout of the current side.
  void OnValidate();
  void OnDrawGizmos();
  void AutoBoundsSize();
  void WriteModelTransform();
  void ApplyModelTransform();

  engine::Ref<engine::BoxCollider> boxCol;
  SellAreaDirection dir = SellAreaDirection::LEFT;
  float sellRatio = 1.0f;
  std::vector<engine::Ref<engine::Text>> signText;
  std::vector<engine::Ref<engine::Transform>> sellStackTransform;
  engine::Bounds policeBounds;
  std::vector<engine::Vec3> modelPosLeft;
  std::vector<engine::Vec3> modelRotLeft;
  std::vector<engine::Vec3> modelPosRight;
  std::vector<engine::Vec3> modelRotRight;
};

}  // namespace game
