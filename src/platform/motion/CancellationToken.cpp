// Token checks: one slot lookup and, for tokens tied to an object, one reference lookup.
#include "platform/motion/CancellationToken.h"

#include "platform/motion/CancellationSource.h"
#include "platform/motion/OwnerGone.h"

namespace engine {

CancellationToken CancellationToken::WhenDestroyed(const Object& object) {
  CancellationToken token;
  token.owner_.Set(&object);
  return token;
}

bool CancellationToken::IsCancellationRequested() const {
  if (slot_ != 0 && CancellationSource::IsSlotCancelled(slot_, generation_)) return true;
  return OwnerGone(owner_);
}

}  // namespace engine
