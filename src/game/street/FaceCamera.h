// Turns its object's up axis towards the main camera, so a ring of sparks spread flat around
// that axis (a pick-up's burst) faces the player as a circle whatever the view.
#pragma once

#include "platform/core/Component.h"

namespace game {

class FaceCamera : public engine::Component {
  SS_OBJECT(FaceCamera, engine::Component)

 public:
  FaceCamera() = default;

 protected:
  void OnEnable() override { Face(); }
  void OnUpdate() override { Face(); }

 private:
  void Face();
};

}  // namespace game
