// The engine's systems.
#include "platform/core/Systems.h"

#include "platform/core/Running.h"

namespace engine {

Systems& Systems::Current() { return Running<Systems>::Get(); }
bool Systems::HasCurrent() { return Running<Systems>::Find() != nullptr; }

void Systems::Run(FramePhase phase) {
  // Index walk: a system may make another system while it runs.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].system->Phase() == phase) entries_[i].system->RunPhase();
  }
}

}  // namespace engine
