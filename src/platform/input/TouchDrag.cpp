// Touch-drag steering.
#include "platform/input/TouchDrag.h"

#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

namespace engine {

// Adds the frame's drag and steering to the object's local x, within its limits.
SS_DEFINE_TYPE(TouchDrag);

void TouchDrag::Fields(FieldVisitor& v) {
  v("sensitivity", sensitivity);
  v("minX", minX);
  v("maxX", maxX);
  v("keySpeed", keySpeed);
}

void TouchDrag::OnUpdate() {
  // The drag is already a distance for this frame, so only the axis is scaled by time: 20 pixels
  // at 0.05 give 1 unit.
  float move = Input::GetPointerDelta().x * sensitivity + Input::GetSteerAxis() * keySpeed * Time::DeltaTime();
  if (move == 0.0f) return;
  Vec3 position = transform().GetLocalPosition();
  position.x = Clamp(position.x + move, minX, maxX);
  transform().SetLocalPosition(position);
}

}  // namespace engine
