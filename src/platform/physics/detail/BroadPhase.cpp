// The band axis, the cutting of the bands and the sort inside each band.
#include "platform/physics/detail/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A new axis must spread the volumes this much more than the current one before the bands
// turn to it, so that a scene on the edge does not flip from step to step.
constexpr float kAxisSwitchRatio = 1.25f;
// Bands are twice as wide as a typical box, and never more than one per box.
constexpr float kBandsPerTypicalBox = 0.5f;
constexpr int kMostBands = 4096;
// Between full searches a band may grow to this many times the fullest band of the last one
// (and at least to the smaller number) before the bands are laid out again.
constexpr size_t kCrowdingGrowth = 4;
constexpr size_t kFewestCrowding = 32;

Vec3 Centre(const BroadPhase::Box& b) { return (b.min + b.max) * 0.5f; }
}  // namespace

void BroadPhase::Insert(int32_t id) {
  auto index = static_cast<size_t>(id);
  if (boxes_.size() <= index) {
    boxes_.resize(index + 1);
    position_.resize(index + 1, -1);
    reach_.resize(index + 1);
  }
  if (position_[index] >= 0) return;
  boxes_[index] = Box{};
  position_[index] = static_cast<int32_t>(ids_.size());
  ids_.push_back(id);
  if (laidOut_) Join(id, ReachOf(boxes_[index]));
}

void BroadPhase::Erase(int32_t id) {
  auto index = static_cast<size_t>(id);
  if (index >= position_.size() || position_[index] < 0) return;
  Leave(id);
  int32_t moved = ids_.back();
  ids_[static_cast<size_t>(position_[index])] = moved;
  position_[static_cast<size_t>(moved)] = position_[index];
  ids_.pop_back();
  position_[index] = -1;
}

void BroadPhase::SetBox(int32_t id, const Bounds& bounds) {
  auto index = static_cast<size_t>(id);
  boxes_[index] = Box{bounds.Min(), bounds.Max()};
  if (!laidOut_ || position_[index] < 0) return;
  Reach now = ReachOf(boxes_[index]);
  Reach was = reach_[index];
  if (now.first == was.first && now.last == was.last) return;
  Leave(id);
  Join(id, now);
}

void BroadPhase::Join(int32_t id, Reach reach) {
  reach_[static_cast<size_t>(id)] = reach;
  for (int band = reach.first; band <= reach.last; ++band) {
    std::vector<int32_t>& members = members_[static_cast<size_t>(band)];
    members.push_back(id);
    if (members.size() > crowdedAt_) crowded_ = true;
  }
}

void BroadPhase::Leave(int32_t id) {
  Reach& reach = reach_[static_cast<size_t>(id)];
  for (int band = reach.first; band <= reach.last; ++band) {
    std::vector<int32_t>& members = members_[static_cast<size_t>(band)];
    auto it = std::find(members.begin(), members.end(), id);
    *it = members.back();
    members.pop_back();
  }
  reach = Reach{};
}

void BroadPhase::ChooseAxis() {
  Vec3 sum;
  Vec3 sumSquares;
  for (int32_t id : ids_) {
    Vec3 c = Centre(boxes_[static_cast<size_t>(id)]);
    sum += c;
    sumSquares += Scale(c, c);
  }
  float n = static_cast<float>(ids_.size());
  Vec3 mean = sum / n;
  Vec3 spread = sumSquares / n - Scale(mean, mean);
  int widest = 0;
  for (int k = 1; k < 3; ++k) {
    if (spread[k] > spread[widest]) widest = k;
  }
  if (spread[widest] > spread[axis_] * kAxisSwitchRatio) axis_ = widest;
}

void BroadPhase::PlaceBands() {
  // The typical box is the median one, so that a few long volumes (a floor, an area the
  // length of the street) do not widen every band.
  scratch_.clear();
  float low = boxes_[static_cast<size_t>(ids_.front())].min[axis_];
  float high = boxes_[static_cast<size_t>(ids_.front())].max[axis_];
  for (int32_t id : ids_) {
    const Box& b = boxes_[static_cast<size_t>(id)];
    scratch_.push_back(b.max[axis_] - b.min[axis_]);
    low = std::min(low, b.min[axis_]);
    high = std::max(high, b.max[axis_]);
  }
  auto middle = scratch_.begin() + static_cast<std::ptrdiff_t>(scratch_.size() / 2);
  std::nth_element(scratch_.begin(), middle, scratch_.end());
  float span = high - low;
  int most = std::min(kMostBands, static_cast<int>(static_cast<float>(ids_.size()) * kBandsPerTypicalBox) + 1);
  float width = std::max(*middle * 2.0f, span / static_cast<float>(most));
  bandOrigin_ = low;
  bandsPerUnit_ = width > 0.0f && std::isfinite(width) ? 1.0f / width : 1.0f;
  bandCount_ = std::clamp(static_cast<int>(span * bandsPerUnit_) + 1, 1, most);
}

int BroadPhase::BandOf(float value) const {
  // Clamped first, so the cut towards zero is the floor.
  float band = (value - bandOrigin_) * bandsPerUnit_;
  if (!(band > 0.0f)) return 0;
  return band >= static_cast<float>(bandCount_ - 1) ? bandCount_ - 1 : static_cast<int>(band);
}

BroadPhase::Reach BroadPhase::ReachOf(const Box& box) const { return {BandOf(box.min[axis_]), BandOf(box.max[axis_])}; }

void BroadPhase::FillBands() {
  // A counting sort: sizes first, then each box into every band it reaches.
  bandStart_.assign(static_cast<size_t>(bandCount_) + 1, 0);
  for (int32_t id : ids_) {
    Reach reach = ReachOf(boxes_[static_cast<size_t>(id)]);
    reach_[static_cast<size_t>(id)] = reach;
    for (int band = reach.first; band <= reach.last; ++band) ++bandStart_[static_cast<size_t>(band) + 1];
  }
  for (size_t band = 1; band < bandStart_.size(); ++band) bandStart_[band] += bandStart_[band - 1];
  entries_.resize(static_cast<size_t>(bandStart_.back()));
  nextInBand_.assign(bandStart_.begin(), bandStart_.end() - 1);
  // The lasting lists start out as the same bands.
  if (members_.size() < static_cast<size_t>(bandCount_)) members_.resize(static_cast<size_t>(bandCount_));
  for (std::vector<int32_t>& members : members_) members.clear();
  size_t fullest = 0;
  for (int32_t id : ids_) {
    Reach reach = reach_[static_cast<size_t>(id)];
    for (int band = reach.first; band <= reach.last; ++band) {
      entries_[static_cast<size_t>(nextInBand_[static_cast<size_t>(band)]++)] = Entry{0.0f, id};
      std::vector<int32_t>& members = members_[static_cast<size_t>(band)];
      members.push_back(id);
      fullest = std::max(fullest, members.size());
    }
  }
  laidOut_ = true;
  crowded_ = false;
  crowdedAt_ = std::max(kFewestCrowding, fullest * kCrowdingGrowth);
  // Boxes move into a band between full searches: room for a few dozen more than it holds
  // (no more than until it counts as crowded), so that moving allocates nothing.
  for (int band = 0; band < bandCount_; ++band) {
    std::vector<int32_t>& members = members_[static_cast<size_t>(band)];
    members.reserve(std::min(crowdedAt_ + 1, members.size() + kFewestCrowding));
  }
}

int BroadPhase::SortBand(int band) {
  auto first = entries_.begin() + bandStart_[static_cast<size_t>(band)];
  auto last = entries_.begin() + bandStart_[static_cast<size_t>(band) + 1];
  if (last - first < 2) return axis_;
  // The band's own widest spread of the two other axes.
  int a1 = (axis_ + 1) % 3;
  int a2 = (axis_ + 2) % 3;
  float low1 = INFINITY, high1 = -INFINITY, low2 = INFINITY, high2 = -INFINITY;
  for (auto it = first; it != last; ++it) {
    Vec3 c = Centre(boxes_[static_cast<size_t>(it->id)]);
    low1 = std::min(low1, c[a1]);
    high1 = std::max(high1, c[a1]);
    low2 = std::min(low2, c[a2]);
    high2 = std::max(high2, c[a2]);
  }
  int sweep = high1 - low1 >= high2 - low2 ? a1 : a2;
  for (auto it = first; it != last; ++it) it->start = boxes_[static_cast<size_t>(it->id)].min[sweep];
  std::sort(first, last, [](const Entry& a, const Entry& b) { return a.start < b.start; });
  return sweep;
}

}  // namespace engine
