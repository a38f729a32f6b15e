// The object registry: a slot table with generation counts and a free list.
#include "platform/core/Object.h"

#include <vector>

namespace engine {

namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Registry {
  std::vector<Slot> slots{Slot{nullptr, 0xffffffffu}};  // slot 0 is the null reference
  std::vector<uint32_t> freeSlots;
  size_t live = 0;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

const TypeInfo& Object::StaticType() {
  static const TypeInfo info("Object", nullptr, nullptr);
  return info;
}

Object::Object() {
  Registry& r = TheRegistry();
  if (r.freeSlots.empty()) {
    slot_ = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back({this, 1});
  } else {
    slot_ = r.freeSlots.back();
    r.freeSlots.pop_back();
    r.slots[slot_].object = this;
  }
  generation_ = r.slots[slot_].generation;
  ++r.live;
}

Object::~Object() {
  Registry& r = TheRegistry();
  Slot& s = r.slots[slot_];
  s.object = nullptr;
  ++s.generation;
  r.freeSlots.push_back(slot_);
  --r.live;
}

void Object::Fields(FieldVisitor&) {}

Object* ResolveSlot(uint32_t index, uint32_t generation) {
  const Registry& r = TheRegistry();
  if (index >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[index];
  return s.generation == generation ? s.object : nullptr;
}

size_t LiveObjectCount() { return TheRegistry().live; }

}  // namespace engine
