// The sky of a stage: the time of day or the weather its street is dressed for. When the stage
// first becomes active the main camera clears to this colour, so a night stage has a night
// sky behind its lit street lamps. Every generated stage carries one on its root.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace game {

class StageSky : public engine::Component {
  SS_OBJECT(StageSky, engine::Component)

 public:
  StageSky() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  engine::Color skyColor{0.557f, 0.847f, 1.0f, 1.0f};

 protected:
  void OnStart() override;
};

}  // namespace game
