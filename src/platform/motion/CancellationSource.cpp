// Cancellation sources live in one slot table with generation counts and a free list, so
// making, cancelling and dropping sources allocates nothing once the table has grown.
#include "platform/motion/CancellationSource.h"

#include <vector>

namespace engine {

namespace {

struct Slot {
  uint32_t generation = 1;
  bool cancelled = false;
};

struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 stands for "no source"
  std::vector<uint32_t> freeSlots;
};

// Never destroyed: sources held by statics (the access report's parts) are released during
// exit, after function-local statics like this one would already be gone.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

CancellationSource::CancellationSource() {
  Registry& r = TheRegistry();
  if (r.freeSlots.empty()) {
    slot_ = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back({});
  } else {
    slot_ = r.freeSlots.back();
    r.freeSlots.pop_back();
  }
  generation_ = r.slots[slot_].generation;
}

CancellationSource::CancellationSource(const Object& owner) : CancellationSource() { owner_.Set(&owner); }

CancellationSource::~CancellationSource() { Release(); }

CancellationSource::CancellationSource(CancellationSource&& other) noexcept
    : slot_(other.slot_), generation_(other.generation_), owner_(other.owner_) {
  other.slot_ = 0;
  other.generation_ = 0;
  other.owner_.Reset();
}

CancellationSource& CancellationSource::operator=(CancellationSource&& other) noexcept {
  if (this == &other) return *this;
  Release();
  slot_ = other.slot_;
  generation_ = other.generation_;
  owner_ = other.owner_;
  other.slot_ = 0;
  other.generation_ = 0;
  other.owner_.Reset();
  return *this;
}

void CancellationSource::Cancel() {
  if (slot_ != 0) TheRegistry().slots[slot_].cancelled = true;
}

CancellationToken CancellationSource::Token() const {
  CancellationToken token;
  token.slot_ = slot_;
  token.generation_ = generation_;
  token.owner_ = owner_;
  return token;
}

bool CancellationSource::IsSlotCancelled(uint32_t slot, uint32_t generation) {
  const Slot& s = TheRegistry().slots[slot];
  return s.generation != generation || s.cancelled;
}

void CancellationSource::Release() {
  if (slot_ == 0) return;
  Registry& r = TheRegistry();
  Slot& s = r.slots[slot_];
  // The new generation is what tells old tokens that their source is gone.
  ++s.generation;
  s.cancelled = false;
  r.freeSlots.push_back(slot_);
  slot_ = 0;
  generation_ = 0;
}

}  // namespace engine
