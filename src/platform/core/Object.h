// The base of everything a weak reference can point at: scene objects, components, data assets.
// Each object holds a slot in one registry; a slot's generation changes when its object dies,
// which is how a Ref learns that its target is gone.
#pragma once

#include "platform/core/TypeInfo.h"

#include <cstdint>

namespace engine {

class FieldVisitor;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  static const TypeInfo& StaticType();
  virtual const TypeInfo& GetType() const { return StaticType(); }

  // Declares the designer-set fields once; the same declaration loads, saves and draws them.
  virtual void Fields(FieldVisitor& visitor);

  uint32_t SlotIndex() const { return slot_; }
  uint32_t SlotGeneration() const { return generation_; }

 private:
  uint32_t slot_;
  uint32_t generation_;
};

namespace detail {
// The registry's slot table as handles read it: kept here so that resolving a handle, which
// the game does millions of times a run, is a few inlined instructions.
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
extern const ObjectSlot* objectSlots;
extern uint32_t objectSlotCount;
}  // namespace detail

// Resolves a slot to its live object, or none when the generation no longer matches.
inline Object* ResolveSlot(uint32_t index, uint32_t generation) {
  if (index >= detail::objectSlotCount) return nullptr;
  const detail::ObjectSlot& s = detail::objectSlots[index];
  return s.generation == generation ? s.object : nullptr;
}
// Number of live objects (for tests and leak checks).
size_t LiveObjectCount();

}  // namespace engine
