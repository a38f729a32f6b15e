// The read side of a cancellation: a routine's wait holds a token and ends quietly once the
// token reads as cancelled. A default token is never cancelled.
#pragma once

#include "platform/core/Ref.h"

#include <cstdint>

namespace engine {

class CancellationToken {
 public:
  CancellationToken() = default;

  // A token that reads as cancelled once `object` has been destroyed or its scene object is
  // marked for destruction (a component's "until I am gone" token).
  static CancellationToken WhenDestroyed(const Object& object);

  // True once its source was cancelled or has gone away, or its object was destroyed.
  bool IsCancellationRequested() const;
  // False for the default token, which nothing can cancel.
  bool CanBeCancelled() const { return slot_ != 0 || owner_.WasSet(); }

 private:
  friend class CancellationSource;

  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  ObjectRef owner_;
};

}  // namespace engine
