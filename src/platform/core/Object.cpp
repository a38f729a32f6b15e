// The object registry: a slot table with generation counts and a free list.
#include "platform/core/Object.h"

#include <vector>

namespace engine {

namespace detail {
const ObjectSlot* objectSlots = nullptr;
uint32_t objectSlotCount = 0;
}  // namespace detail

namespace {

using Slot = detail::ObjectSlot;

struct Registry {
  std::vector<Slot> slots{Slot{nullptr, 0xffffffffu}};  // slot 0 is the null reference
  std::vector<uint32_t> freeSlots;
  size_t live = 0;
};

Registry& TheRegistry() {
  // Never destroyed: objects released by statics at exit still find their slots.
  static Registry* registry = new Registry;
  return *registry;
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
    detail::objectSlots = r.slots.data();
    detail::objectSlotCount = static_cast<uint32_t>(r.slots.size());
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

size_t LiveObjectCount() { return TheRegistry().live; }

}  // namespace engine
