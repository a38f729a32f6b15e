// A pickup on the street: a magnet, a speed boost, a jump pad or a jump-bonus reward. Each works
// once: the runner's contact handling starts its effect and then uses it (burst, shrink or
// spring). A magnet bobs while it waits. A jump pad also gives the arc the runner flies along,
// and lays out its seven bonus pickups along that arc in the level editor.
#pragma once

#include "game/street/StreetItemType.h"
#include "game/street/StreetObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"
#include "platform/motion/Tween.h"
#include "platform/render/Animation.h"

#include <vector>

namespace game {

class StreetItem : public StreetObject {
  SS_OBJECT(StreetItem, StreetObject)

 public:
  static constexpr int JUMP_BONUS_COUNT = 7;
  // The jump itself always lasts this long, whatever the bonus line is laid out for.
  static constexpr float JUMP_TIME = 1.3f;

  StreetItem() : StreetObject(StreetType::ITEM) {}

  void Fields(engine::FieldVisitor& v) override;

  StreetItemType GetItemType() const { return itemType; }
  bool IsUse() const { return isUse; }
  // The game speed at `jumpBonusMatchStar` stars before the speed upgrade.
  float GetSpeed() const;

  // The burst, the shrink or the spring, and the pickup is spent.
  void Use();
  // Starts the jump of `runner` along this pad's arc; only its height is driven, the path root
  // carries it on, and it lands on the root's height (the street under the landing point).
  // The caller keeps the tween to stop it.
  engine::Tween JumpInit(engine::Transform& runner);

  // Level tools.
  void OnValidate();
  void JumpBonusObjectGenerate();
  void OnDrawGizmos();
  // Where the bonus line ends: as far ahead as a runner at the matching speed travels in
  // `jumpDuration`, shifted sideways by `jumpBonusX`.
  engine::Vec3 GetBonusLineEnd() const;

  StreetItemType itemType = StreetItemType::MAGNET;
  engine::Ref<engine::Animation> jumpAnim;
  float jumpHeight = 20.0f;
  float jumpDuration = JUMP_TIME;
  float jumpBonusX = 0.0f;
  int jumpBonusMatchStar = 0;
  std::vector<engine::Ref<engine::GameObject>> jumpBonusStuff;

  engine::Vec3 jumpStartPos;
  engine::Vec3 jumpEndPos;

 protected:
  void OnStart() override;

 private:
  void LayOutBonusLine();

  bool isUse = false;
  engine::Tween idleTween;
};

}  // namespace game
