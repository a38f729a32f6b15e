// Finds the pairs of volumes whose world boxes overlap. The world is cut into bands across the
// axis on which the volumes spread most (a street's length); a box joins every band it reaches.
// Inside a band the boxes are sorted along the band's own widest axis and swept, each compared
// only with the boxes that start before it ends. A tall pile of boxes standing in one place
// along a street thus sweeps along its height, and the street beside it along its width, so a
// step stays close to linear in the number of boxes. No allocation once the lists have grown.
#pragma once

#include "platform/core/Bounds.h"
#include "platform/core/Vec3.h"

#include <cstdint>
#include <vector>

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

  // The axis (0 x, 1 y, 2 z) across which the last search cut its bands.
  int SweepAxis() const { return axis_; }

 private:
  // A box in a band, with where it starts along the band's sweep axis.
  struct Entry {
    float start;
    int32_t id;
  };

  void ChooseAxis();
  void PlaceBands();
  void FillBands();
  // The band that holds `value` along the band axis.
  int BandOf(float value) const;
  // Sorts band `band`'s entries along its widest axis and gives that axis.
  int SortBand(int band);

  std::vector<Box> boxes_;
  std::vector<int32_t> ids_;
  // Band b's entries are entries_[bandStart_[b], bandStart_[b + 1]).
  std::vector<Entry> entries_;
  std::vector<int32_t> bandStart_;
  std::vector<int32_t> nextInBand_;
  // Box lengths along the band axis, for the typical one.
  std::vector<float> scratch_;
  // The first and last band of each inserted box, in the order of ids_.
  struct Reach {
    int first;
    int last;
  };
  std::vector<Reach> reach_;
  float bandOrigin_ = 0.0f;
  float bandsPerUnit_ = 1.0f;
  int bandCount_ = 1;
  int axis_ = 0;
};

template <class PairFn>
void BroadPhase::FindPairs(PairFn&& pair) {
  if (ids_.size() < 2) return;
  ChooseAxis();
  PlaceBands();
  FillBands();
  for (int band = 0; band < bandCount_; ++band) {
    int sweep = SortBand(band);
    auto first = static_cast<size_t>(bandStart_[static_cast<size_t>(band)]);
    auto last = static_cast<size_t>(bandStart_[static_cast<size_t>(band) + 1]);
    for (size_t i = first; i < last; ++i) {
      const Box& a = boxes_[static_cast<size_t>(entries_[i].id)];
      float end = a.max[sweep];
      for (size_t j = i + 1; j < last; ++j) {
        if (entries_[j].start > end) break;
        const Box& b = boxes_[static_cast<size_t>(entries_[j].id)];
        bool apart = false;
        for (int k = 0; k < 3; ++k) apart = apart || a.min[k] > b.max[k] || b.min[k] > a.max[k];
        if (apart) continue;
        // Two boxes that share several bands are paired in the first band where both are.
        float overlapStart = a.min[axis_] > b.min[axis_] ? a.min[axis_] : b.min[axis_];
        if (BandOf(overlapStart) != band) continue;
        pair(entries_[i].id, entries_[j].id);
      }
    }
  }
}

}  // namespace engine
