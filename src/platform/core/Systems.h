// The engine's systems, one instance of each type, made on first use and kept in the order
// they were made. The running engine's set is what the folders below the engine reach
// (Physics::Current() and the like); a test's engine gets fresh ones.
#pragma once

#include "platform/core/EngineSystem.h"

#include <memory>
#include <vector>

namespace engine {

class Systems {
 public:
  // The running engine's systems; asserts that an engine is running.
  static Systems& Current();
  static bool HasCurrent();

  // This set's instance of a system, made on first use. Asked many times a frame (every
  // Physics::Current() and the like), so each system type has a fixed slot in every set.
  template <class T>
  T& Get() {
    static const size_t slot = NewSlot();
    if (slot < bySlot_.size() && bySlot_[slot]) return static_cast<T&>(*bySlot_[slot]);
    auto made = std::make_unique<T>();
    T& system = *made;
    entries_.push_back(std::move(made));
    if (bySlot_.size() <= slot) bySlot_.resize(slot + 1, nullptr);
    bySlot_[slot] = &system;
    return system;
  }

  // Runs every system of `phase`, in the order they were made.
  void Run(FramePhase phase);
  void Clear() {
    entries_.clear();
    bySlot_.clear();
  }

 private:
  static size_t NewSlot();

  // In the order they were made.
  std::vector<std::unique_ptr<EngineSystem>> entries_;
  std::vector<EngineSystem*> bySlot_;
};

}  // namespace engine
