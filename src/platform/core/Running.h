// The one running instance of a part of the engine (its clock, its scene, its resources, its
// systems). The engine sets each part when it is made and gives them back to the engine it
// replaced when it ends, so the folders below the engine reach the running parts without
// knowing the engine.
#pragma once

#include "platform/core/Assert.h"

namespace engine {

template <class T>
class Running {
 public:
  // The running instance; asserts that an engine is running.
  static T& Get() {
    SS_ASSERT(instance_ != nullptr, "no engine is running");
    return *instance_;
  }
  // The running instance, or none when no engine is running.
  static T* Find() { return instance_; }
  static void Set(T* instance) { instance_ = instance; }

 private:
  static inline T* instance_ = nullptr;
};

}  // namespace engine
