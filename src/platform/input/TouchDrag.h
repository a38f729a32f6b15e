// Sideways steering by touch: while the pointer is dragged, the object's local x moves by
// `sensitivity` × the dragged pixels; the steering keys and the gamepad stick move it at
// `keySpeed` units per second (game time). The result stays within [minX, maxX]. The object
// is left alone in frames without steering, so other code may place it freely.
#pragma once

#include "platform/core/Component.h"

namespace engine {

class TouchDrag : public Component {
  SS_OBJECT(TouchDrag, Component)

 public:
  void Fields(FieldVisitor& v) override;

  // World units per dragged pixel.
  float sensitivity = 0.05f;
  // The street is 40 units wide; these keep a runner clear of its edges.
  float minX = -18.0f;
  float maxX = 18.0f;
  // World units per second at a full steering axis.
  float keySpeed = 30.0f;

 protected:
  void OnUpdate() override;
};

}  // namespace engine
