// A first-in first-out queue of object references in a vector reused as a ring: pushing and
// popping allocate nothing once it has held the most it will ever hold at once (a deque takes
// a new block every few dozen pushes, however short it stays). For pools of idle copies.
#pragma once

#include "platform/core/Ref.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace game {

template <class T>
class RefRing {
 public:
  bool empty() const { return head_ == items_.size(); }
  size_t size() const { return items_.size() - head_; }
  engine::Ref<T>& front() { return items_[head_]; }

  void pop_front() {
    items_[head_].Reset();
    if (++head_ == items_.size()) {
      items_.clear();
      head_ = 0;
    }
  }

  void push_back(engine::Ref<T> item) {
    // Full, with taken places at the front: close up before growing.
    if (head_ > 0 && items_.size() == items_.capacity()) {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
    items_.push_back(std::move(item));
  }
  void emplace_back(T* item) { push_back(engine::Ref<T>(item)); }

 private:
  std::vector<engine::Ref<T>> items_;
  size_t head_ = 0;
};

}  // namespace game
