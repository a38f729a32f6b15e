// A good: one stealable object of the stage (a phone, a notebook, a gold bar, a bag, a pop-it
// toy or a basket). It waits in a pedestrian's hand or behind a select gate; once taken it rides
// on the runner's tower (StuffRoot) and later lies on a sell stall or is hidden. Goods belong to
// their stage and are never pooled.
//
// Every good carries its own table of kind rows (model, icon, price, hand placement); the level
// designer keeps the copies alike. The stack keeps its per-good values here: the good below,
// the measured size, the offset still to settle and whether the good is still in flight.
#pragma once

#include "game/runner/StuffType.h"
#include "platform/core/Component.h"
#include "platform/core/Quat.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"
#include "platform/data/AssetRef.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ui/Sprite.h"

#include <cstddef>
#include <vector>

namespace game {

class Stuff : public engine::Component {
  SS_OBJECT(Stuff, engine::Component)

 public:
  // One row of the kind table.
  struct StuffData {
    StuffType Type = StuffType::PHONE;
    engine::Asset<engine::Mesh> Model;
    // The colours of the kind; goods of one template tell their kinds apart by them.
    engine::Asset<engine::Material> Material;
    engine::Asset<engine::Sprite> Icon;
    float Price = 0.0f;
    // Local placement under the holder (the pedestrian's hand).
    engine::Vec3 Position;
    engine::Vec3 Rotation;
    void Fields(engine::FieldVisitor& v);
  };

  static constexpr size_t KINDS = static_cast<size_t>(StuffType::BASKET) + 1;

  Stuff() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  float GetPrice() const { return price; }
  // The base price times the loaded stage's income ratio, not rounded.
  float GetStagePrice() const;
  // The first row of the good's kind; none when the table has no such row.
  const StuffData* Data() const;
  engine::MeshRenderer* GetMeshRenderer() const { return meshRenderer.Get(); }

  engine::Vec3 GetSize() const { return size; }
  void SetSize(engine::Vec3 value) { size = value; }
  Stuff* GetBottomStuff() const { return bottomStuff.Get(); }
  void SetBottomStuff(Stuff* stuff) { bottomStuff = stuff; }
  // True when the good rests on `below`, a live good; asks the object table nothing.
  bool RestsOn(const Stuff& below) const { return bottomStuff == engine::ObjectRef(&below); }
  engine::Vec3 GetDeltaPos() const { return deltaPos; }
  void SetDeltaPos(engine::Vec3 pos) { deltaPos = pos; }
  bool IsAnimate() const { return isAnimate; }
  void SetAnimate(bool value) { isAnimate = value; }
  bool IsTrigger() const { return isTrigger; }
  void SetTrigger(bool value) { isTrigger = value; }

  // Where the good rests on the stack, in the stack root's coordinates: centred on the good
  // below, or half its height above the base when it is the bottom good.
  engine::Vec3 GetStraitPos() const;
  // The same on `below` when that good stands at `belowPosition`.
  engine::Vec3 StraitPosOn(const Stuff& below, engine::Vec3 belowPosition) const;
  // The good's orientation on the stack, fixed per kind.
  engine::Quat GetStackRotation() const { return StackRotationOf(stuffType); }
  static engine::Quat StackRotationOf(StuffType type);
  static engine::Vec3 StackEulerAngles(StuffType type);
  // Turns the good into another kind: model, colours, price and hand placement of its row.
  void ChangeType(StuffType type);

  // Level tools only. A value changed: the price follows the kind's row.
  void OnValidate();
  // Saves the good's current hand placement into the row of its kind.
  void ApplyTransformData();

  // Designer data.
  StuffType stuffType = StuffType::PHONE;
  float price = 0.0f;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  std::vector<StuffData> stuffDatas;

 protected:
  // Loads the models, colours and icons of every kind in the table, so that turning a good into
  // another kind (a theft, a gate's pick) never reads a file in the middle of a run.
  void OnCreate() override;

 private:
  StuffData* MutableData();

  // Kept by the stack while the good is carried; never saved.
  engine::Ref<Stuff> bottomStuff;
  engine::Vec3 size;
  engine::Vec3 deltaPos;
  bool isAnimate = false;
  bool isTrigger = false;
};

}  // namespace game
