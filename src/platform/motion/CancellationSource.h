// The owning side of a cancellation: Cancel() ends every wait that holds one of its tokens.
// A source that goes away (destroyed, or replaced by assigning a new one) cancels its tokens,
// so no routine is left waiting on a source nobody can cancel any more. Renewing is
//   token.Cancel(); token = CancellationSource();
#pragma once

#include "platform/core/Ref.h"
#include "platform/motion/CancellationToken.h"

#include <cstdint>

namespace engine {

class CancellationSource {
 public:
  CancellationSource();
  // A source that also reads as cancelled once `owner` (a component, an object) is destroyed.
  explicit CancellationSource(const Object& owner);
  ~CancellationSource();
  CancellationSource(CancellationSource&& other) noexcept;
  // Cancels this source's tokens, then takes over the other's.
  CancellationSource& operator=(CancellationSource&& other) noexcept;
  CancellationSource(const CancellationSource&) = delete;
  CancellationSource& operator=(const CancellationSource&) = delete;

  // Cancels every token of this source; a second call does nothing more.
  void Cancel();
  bool IsCancellationRequested() const { return Token().IsCancellationRequested(); }
  CancellationToken Token() const;

 private:
  friend class CancellationToken;

  // Slots are recycled with a new generation, so a token of a source that has gone away
  // reads as cancelled without keeping anything alive.
  static bool IsSlotCancelled(uint32_t slot, uint32_t generation);
  void Release();

  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  ObjectRef owner_;
};

}  // namespace engine
