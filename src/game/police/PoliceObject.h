// A police unit (officer on foot, car or helicopter), taken from the object pool when the crime
// stars call for it. Minimal for now: its kind and readiness; the formation and the chase come
// with the police force.
#pragma once

#include "game/police/PoliceType.h"
#include "platform/core/Component.h"

namespace game {

class PoliceObject : public engine::Component {
  SS_OBJECT(PoliceObject, engine::Component)

 public:
  PoliceObject() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  PoliceType GetPoliceType() const { return policeType; }
  bool IsReady() const { return isReady; }
  void SetReady() { isReady = true; }

  PoliceType policeType = PoliceType::HUMAN;
  bool isReady = false;

 protected:
  // A unit handed out again by the pool is not ready until it holds its place.
  void OnEnable() override { isReady = false; }
};

}  // namespace game
