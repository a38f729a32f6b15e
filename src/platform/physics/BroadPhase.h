// Finds the pairs of volumes whose world boxes overlap by sort and sweep: box starts are
// sorted along the axis on which the volumes spread most, and each box is compared only with
// the boxes that start before it ends. The order is kept from step to step, so when things
// move a little an insertion sort puts it right in close to linear time. No allocation once
// the lists have grown.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Vec3.h"

namespace engine {

class BroadPhase {
 public:
  struct Box {
    Vec3 min;
    Vec3 max;
  };

  // Ids are the caller's small non-negative numbers; each id's box is set before a sweep.
  void Insert(int32_t id);
  void Erase(int32_t id);
  void SetBox(int32_t id, const Bounds& bounds);

  // Calls pair(a, b) once for every two inserted ids whose boxes overlap (faces touching count).
  template <class PairFn>
  void FindPairs(PairFn&& pair);

  // The axis (0 x, 1 y, 2 z) of the last sweep.
  int SweepAxis() const { return axis_; }

 private:
  void ChooseAxis();
  void SortOrder(bool axisChanged);
  float Start(int32_t id) const { return boxes_[static_cast<size_t>(id)].min[axis_]; }

  std::vector<Box> boxes_;
  // Inserted ids, sorted by the start of their box on the sweep axis.
  std::vector<int32_t> order_;
  int axis_ = 0;
};

template <class PairFn>
void BroadPhase::FindPairs(PairFn&& pair) {
  int previousAxis = axis_;
  ChooseAxis();
  SortOrder(axis_ != previousAxis);
  int a1 = (axis_ + 1) % 3;
  int a2 = (axis_ + 2) % 3;
  size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    const Box& a = boxes_[static_cast<size_t>(order_[i])];
    float end = a.max[axis_];
    for (size_t j = i + 1; j < n; ++j) {
      const Box& b = boxes_[static_cast<size_t>(order_[j])];
      if (b.min[axis_] > end) break;
      if (a.min[a1] > b.max[a1] || b.min[a1] > a.max[a1]) continue;
      if (a.min[a2] > b.max[a2] || b.min[a2] > a.max[a2]) continue;
      pair(order_[i], order_[j]);
    }
  }
}

}  // namespace engine
