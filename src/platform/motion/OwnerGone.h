// Whether the object that a tween, a routine or a cancellation token is tied to has gone:
// destroyed, or its scene object marked for destruction. Destruction only takes effect at the
// end of the frame, but nothing tied to a doomed object may act for it in the meantime (a
// stage being cleaned must not have its tweens complete or its routines resume once more).
#pragma once

#include "platform/core/Ref.h"

namespace engine {

// False for a reference that was never set.
bool OwnerGone(const ObjectRef& owner);

}  // namespace engine
