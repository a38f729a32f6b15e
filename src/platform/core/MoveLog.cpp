// Watching transforms and listing the ones that moved.
#include "platform/core/MoveLog.h"

#include "platform/core/Assert.h"

#include <algorithm>

namespace engine {

void MoveLog::Watch(Transform& transform, int32_t tag) {
  SS_ASSERT(transform.moveLog_ == nullptr || transform.moveLog_ == this, "a transform is watched by one log only");
  transform.moveLog_ = this;
  // Tested before the count goes up: a first watch with tag 5 keeps 5, a second turns it into
  // kSeveral, which stays until the count is back to zero.
  transform.moveTag_ = transform.moveWatches_ == 0 ? tag : kSeveral;
  ++transform.moveWatches_;
}

void MoveLog::Unwatch(Transform& transform) {
  SS_ASSERT(transform.moveLog_ == this && transform.moveWatches_ > 0, "the transform is not watched by this log");
  if (--transform.moveWatches_ == 0) Forget(transform);
}

// Adds without looking for duplicates; Forget erases a single entry, so the caller must check
// moveListed_ first.
void MoveLog::List(Transform& transform) {
  transform.moveListed_ = true;
  listed_.push_back(&transform);
}

void MoveLog::Forget(Transform& transform) {
  // Take dereferences these raw pointers, so the entry must go.
  if (transform.moveListed_) listed_.erase(std::find(listed_.begin(), listed_.end(), &transform));
  transform.moveListed_ = false;
  transform.moveLog_ = nullptr;
  transform.moveWatches_ = 0;
}

}  // namespace engine
