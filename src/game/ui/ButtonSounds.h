// A tap sound for every button of the canvas it sits on: when it first starts it finds the
// buttons below it (shown or not) and adds a listener that plays "TAP" to each.
#pragma once

#include "platform/core/Component.h"

namespace game {

class ButtonSounds : public engine::Component {
  SS_OBJECT(ButtonSounds, engine::Component)

 public:
  static constexpr const char* TAP = "TAP";
  static constexpr float TAP_VOLUME = 0.6f;

  ButtonSounds() { receivesFrameUpdates_ = false; }

 protected:
  void OnStart() override;
};

}  // namespace game
