// Weak references to objects and components owned by someone else. A Ref reads as none once
// its target has been destroyed; it costs two integers and one table lookup.
#pragma once

#include "platform/core/Assert.h"
#include "platform/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(const Object* target) { Set(target); }

  Object* GetObject() const { return ResolveSlot(index_, generation_); }
  void Set(const Object* target) {
    index_ = target ? target->SlotIndex() : 0;
    generation_ = target ? target->SlotGeneration() : 0;
  }
  void Reset() { index_ = generation_ = 0; }
  // True when a target was set, whether or not it still lives.
  bool WasSet() const { return index_ != 0; }

  bool operator==(const ObjectRef& o) const { return index_ == o.index_ && generation_ == o.generation_; }
  size_t Hash() const { return (static_cast<size_t>(index_) << 32) ^ generation_; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

template <class T>
class Ref : public ObjectRef {
 public:
  using Target = T;

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* target) : ObjectRef(target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : ObjectRef(other.Get()) {}

  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const {
    T* p = Get();
    SS_ASSERT(p != nullptr, "reference to a destroyed or unset object");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }

  Ref& operator=(const T* target) {
    Set(target);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  size_t operator()(const engine::Ref<T>& r) const { return r.Hash(); }
};
