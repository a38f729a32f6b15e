// The engine's systems.
#include "platform/core/Systems.h"

#include "platform/core/Running.h"

#include <atomic>

namespace engine {

Systems& Systems::Current() { return Running<Systems>::Get(); }
bool Systems::HasCurrent() { return Running<Systems>::Find() != nullptr; }

size_t Systems::NewSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void Systems::Run(FramePhase phase) {
  // Index walk: a system may make another system while it runs.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->Phase() == phase) entries_[i]->RunPhase();
  }
}

}  // namespace engine
