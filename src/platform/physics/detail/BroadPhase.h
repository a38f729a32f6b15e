// Finds the pairs of volumes whose world boxes overlap. The world is cut into bands across the
// axis on which the volumes spread most (a street's length); a box joins every band it reaches.
// A full search sorts the boxes inside each band along the band's own widest axis and sweeps
// them, each compared only with the boxes that start before it ends. A tall pile of boxes
// standing in one place along a street thus sweeps along its height, and the street beside it
// along its width, so a full search stays close to linear in the number of boxes.
// The bands of the last full search stay laid out, and each box keeps its place in them as it
// moves, so a step in which few boxes moved asks only about those: each is compared with the
// boxes of its own bands. No allocation once the lists have grown.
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

  // Ids are the caller's small non-negative numbers; each id's box is set before a search.
  void Insert(int32_t id);
  void Erase(int32_t id);
  void SetBox(int32_t id, const Bounds& bounds);

  // Calls pair(a, b) once for every two inserted ids whose boxes overlap (faces touching count),
  // and lays the bands out anew for FindPairsOf.
  template <class PairFn>
  void FindPairs(PairFn&& pair);
  // The same for only the pairs with at least one id in `ids` (those with marked[id] set; ids
  // that are not inserted are passed over). Needs the bands of an earlier FindPairs.
  template <class PairFn>
  void FindPairsOf(const std::vector<int32_t>& ids, const std::vector<uint8_t>& marked, PairFn&& pair);
  // False until a full search has laid the bands out, and again once boxes have crowded into
  // a few of them (the scene grew or moved away from where they were laid): then the next
  // search should be a full one.
  bool CanFindPairsOf() const { return laidOut_ && !crowded_; }

  // The axis (0 x, 1 y, 2 z) across which the last full search cut its bands.
  int SweepAxis() const { return axis_; }

 private:
  // A box in a band, with where it starts along the band's sweep axis.
  struct Entry {
    float start;
    int32_t id;
  };
  // The first and last band a box reaches (first > last: none).
  struct Reach {
    int first = 0;
    int last = -1;
  };

  void ChooseAxis();
  void PlaceBands();
  void FillBands();
  // The band that holds `value` along the band axis.
  int BandOf(float value) const;
  Reach ReachOf(const Box& box) const;
  // Sorts band `band`'s entries along its widest axis and gives that axis.
  int SortBand(int band);
  // Keeps the lasting band lists of an id in step with its reach.
  void Join(int32_t id, Reach reach);
  void Leave(int32_t id);
  static bool Apart(const Box& a, const Box& b);
  // Two boxes that share several bands are paired in the first band where both are.
  int FirstSharedBand(const Box& a, const Box& b) const {
    return BandOf(a.min[axis_] > b.min[axis_] ? a.min[axis_] : b.min[axis_]);
  }

  std::vector<Box> boxes_;
  std::vector<int32_t> ids_;
  // By id: its place in ids_ (-1: not inserted), and the bands it belongs to.
  std::vector<int32_t> position_;
  std::vector<Reach> reach_;
  // A full search's band b entries are entries_[bandStart_[b], bandStart_[b + 1]).
  std::vector<Entry> entries_;
  std::vector<int32_t> bandStart_;
  std::vector<int32_t> nextInBand_;
  // The ids in each band, kept up to date as boxes move between full searches.
  std::vector<std::vector<int32_t>> members_;
  // Box lengths along the band axis, for the typical one.
  std::vector<float> scratch_;
  float bandOrigin_ = 0.0f;
  float bandsPerUnit_ = 1.0f;
  int bandCount_ = 1;
  int axis_ = 0;
  bool laidOut_ = false;
  bool crowded_ = false;
  // A band holding more than this many boxes asks for a full search.
  size_t crowdedAt_ = 0;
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
        if (Apart(a, b) || FirstSharedBand(a, b) != band) continue;
        pair(entries_[i].id, entries_[j].id);
      }
    }
  }
}

template <class PairFn>
void BroadPhase::FindPairsOf(const std::vector<int32_t>& ids, const std::vector<uint8_t>& marked, PairFn&& pair) {
  for (int32_t a : ids) {
    auto ia = static_cast<size_t>(a);
    if (position_[ia] < 0) continue;
    const Box& boxA = boxes_[ia];
    Reach reach = reach_[ia];
    for (int band = reach.first; band <= reach.last; ++band) {
      for (int32_t b : members_[static_cast<size_t>(band)]) {
        auto ib = static_cast<size_t>(b);
        // Two marked ids are paired once, from the lower.
        if (b == a || (marked[ib] && b < a)) continue;
        const Box& boxB = boxes_[ib];
        if (Apart(boxA, boxB) || FirstSharedBand(boxA, boxB) != band) continue;
        pair(a, b);
      }
    }
  }
}

inline bool BroadPhase::Apart(const Box& a, const Box& b) {
  bool apart = false;
  for (int k = 0; k < 3; ++k) apart = apart || a.min[k] > b.max[k] || b.min[k] > a.max[k];
  return apart;
}

}  // namespace engine
