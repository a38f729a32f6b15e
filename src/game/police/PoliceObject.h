// A police unit (officer on foot, car or helicopter), taken from the object pool when the crime
// stars call for it and kept in the game manager's list of its kind. Cars and helicopters are
// not ready while they catch up with their formation place; a removed unit shrinks away and goes
// back to the pool.
//
// A unit leaves play when it is deactivated (handed back to the pool, by its own shrink or by
// the stage cleaning): that drops a shrink or an entry timer still running, so a unit swept back
// while shrinking is never returned a second time (it stands in the pool's queue once), and a
// timer of an earlier use never marks the next use ready early.
#pragma once

#include "game/police/PoliceType.h"
#include "platform/core/Component.h"
#include "platform/motion/Tween.h"

namespace game {

class PoliceObject : public engine::Component {
  SS_OBJECT(PoliceObject, engine::Component)

 public:
  static constexpr float SHRINK_TIME = 0.5f;

  PoliceObject() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  PoliceType GetPoliceType() const { return policeType; }
  bool IsReady() const { return isReady; }
  void SetReady() { isReady = true; }
  // Marks the unit ready once `seconds` of game time have passed (a vehicle's entry).
  void SetReadyAfter(float seconds);
  // Shrinks the unit to nothing (0.5 s) and then returns it to the pool.
  void AddTweenPool();
  bool IsShrinking() const { return tween.IsActive(); }

  // Designer data.
  PoliceType policeType = PoliceType::HUMAN;

 protected:
  // A unit handed out again by the pool is not ready until it holds its place.
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool isReady = false;
  engine::Tween tween;
  engine::Tween readyTimer;
};

}  // namespace game
