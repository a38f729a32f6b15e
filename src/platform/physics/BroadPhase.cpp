// The sweep order and the choice of its axis.
#include "platform/physics/BroadPhase.h"

#include <algorithm>

namespace engine {

namespace {
// A new axis must spread the volumes this much more than the current one before the sweep
// turns to it, so that a scene on the edge does not re-sort from scratch every step.
constexpr float kAxisSwitchRatio = 1.25f;
}  // namespace

void BroadPhase::Insert(int32_t id) {
  size_t index = static_cast<size_t>(id);
  if (boxes_.size() <= index) boxes_.resize(index + 1);
  boxes_[index] = Box{};
  order_.push_back(id);
}

void BroadPhase::Erase(int32_t id) {
  auto it = std::find(order_.begin(), order_.end(), id);
  if (it != order_.end()) order_.erase(it);
}

void BroadPhase::SetBox(int32_t id, const Bounds& bounds) {
  boxes_[static_cast<size_t>(id)] = Box{bounds.Min(), bounds.Max()};
}

void BroadPhase::ChooseAxis() {
  if (order_.size() < 2) return;
  Vec3 sum;
  Vec3 sumSquares;
  for (int32_t id : order_) {
    const Box& b = boxes_[static_cast<size_t>(id)];
    Vec3 c = (b.min + b.max) * 0.5f;
    sum += c;
    sumSquares += Scale(c, c);
  }
  float n = static_cast<float>(order_.size());
  Vec3 mean = sum / n;
  Vec3 spread = sumSquares / n - Scale(mean, mean);
  int widest = 0;
  for (int k = 1; k < 3; ++k) {
    if (spread[k] > spread[widest]) widest = k;
  }
  if (spread[widest] > spread[axis_] * kAxisSwitchRatio) axis_ = widest;
}

void BroadPhase::SortOrder(bool axisChanged) {
  if (axisChanged) {
    std::sort(order_.begin(), order_.end(), [this](int32_t a, int32_t b) { return Start(a) < Start(b); });
    return;
  }
  for (size_t i = 1; i < order_.size(); ++i) {
    int32_t id = order_[i];
    float start = Start(id);
    size_t j = i;
    while (j > 0 && Start(order_[j - 1]) > start) {
      order_[j] = order_[j - 1];
      --j;
    }
    order_[j] = id;
  }
}

}  // namespace engine
