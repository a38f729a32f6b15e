// The pairs of volumes that are touching and have been told so, kept sorted by pair key so a
// step can compare them with its new overlaps in one merge. Each contact remembers which of
// its two sides heard the first touch, so that only those hear the end of it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

class Collider;

class ContactList {
 public:
  struct Contact {
    uint64_t key = 0;
    Ref<Collider> first;   // the volume with the lower id
    Ref<Collider> second;
    bool firstTold = false;
    bool secondTold = false;
  };

  // The key of the pair of volume ids a and b, in either order.
  static uint64_t Key(int32_t a, int32_t b);
  static int32_t FirstId(uint64_t key) { return static_cast<int32_t>(key >> 32); }
  static int32_t SecondId(uint64_t key) { return static_cast<int32_t>(key & 0xffffffffu); }

  const std::vector<Contact>& All() const { return contacts_; }
  size_t Size() const { return contacts_.size(); }
  Contact* Find(uint64_t key);
  // Adds a contact whose key is not in the list yet.
  void Insert(const Contact& contact);
  void Erase(uint64_t key);
  // Takes out one contact of the volume with this id, if it has any.
  bool TakeOneOf(int32_t id, Contact& taken);

 private:
  std::vector<Contact> contacts_;
};

}  // namespace engine
