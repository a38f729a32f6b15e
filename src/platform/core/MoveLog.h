// The transforms whose world placement went stale since their watcher last looked, so that a
// world placing things by transforms (the physics) visits only what moved instead of asking
// every transform each step. A watched transform adds itself once when it, or an ancestor,
// moves, turns, is resized or re-parented; it stays listed until taken, even if something
// works its world placement out again in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Transform;

class MoveLog {
 public:
  MoveLog() = default;
  MoveLog(const MoveLog&) = delete;
  MoveLog& operator=(const MoveLog&) = delete;

  // A transform's tag when it was watched more than once: the watcher must find what it
  // watches for itself.
  static constexpr int32_t kSeveral = -1;

  // Starts or stops one watch of `transform` (a transform may be watched several times, all
  // by one log). A transform watched once keeps the watcher's `tag` (a small number >= 0, the
  // watcher's own name for it); the last watch taken off leaves the transform unlisted.
  void Watch(Transform& transform, int32_t tag);
  void Unwatch(Transform& transform);
  // Room for this many listed transforms without allocating.
  void Reserve(size_t count) { listed_.reserve(count); }

  // Calls `visit(transform, tag)` for every listed transform, then forgets them.
  template <class Visit>
  void Take(Visit&& visit);

 private:
  friend class Transform;

  void List(Transform& transform);
  // Takes every watch off (the transform is going away, or its last watch ended).
  void Forget(Transform& transform);

  std::vector<Transform*> listed_;
};

}  // namespace engine

#include "platform/core/Transform.h"

namespace engine {

template <class Visit>
void MoveLog::Take(Visit&& visit) {
  // By index: a visit may list a transform again.
  for (size_t i = 0; i < listed_.size(); ++i) {
    Transform& t = *listed_[i];
    t.moveListed_ = false;
    visit(t, t.moveTag_);
  }
  listed_.clear();
}

}  // namespace engine
