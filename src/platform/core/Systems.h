// The engine's systems, one instance of each type, made on first use and kept in the order
// they were made. The running engine's set is what the folders below the engine reach
// (Physics::Current() and the like); a test's engine gets fresh ones.
#pragma once

#include "platform/core/EngineSystem.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

class Systems {
 public:
  // The running engine's systems; asserts that an engine is running.
  static Systems& Current();
  static bool HasCurrent();

  // This set's instance of a system, made on first use.
  template <class T>
  T& Get() {
    for (const Entry& entry : entries_) {
      if (entry.type == typeid(T)) return static_cast<T&>(*entry.system);
    }
    auto made = std::make_unique<T>();
    T& system = *made;
    entries_.push_back({typeid(T), std::move(made)});
    return system;
  }

  // Runs every system of `phase`, in the order they were made.
  void Run(FramePhase phase);
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
