// The pairs of volumes that are touching and have been told so, kept sorted by pair key so a
// step can compare them with its new overlaps in one merge. Each contact remembers which of
// its two sides heard the first touch, so that only those hear the end of it.
// An ended contact stays in place, marked, until the next Compact: a pile of volumes that all
// touch one another (hundreds of thousands of pairs) then starts and ends its touches in
// linear time instead of moving the rest of the list for every one.
#pragma once

#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;

class ContactList {
 public:
  struct Contact {
    uint64_t key = 0;
    Ref<Collider> first;  // the volume with the lower id
    Ref<Collider> second;
    bool firstTold = false;
    bool secondTold = false;
    bool ended = false;
  };

  // The key of the pair of volume ids a and b, in either order.
  static uint64_t Key(int32_t a, int32_t b);
  static int32_t FirstId(uint64_t key) { return static_cast<int32_t>(key >> 32); }
  static int32_t SecondId(uint64_t key) { return static_cast<int32_t>(key & 0xffffffffu); }

  // Every contact in key order, ended ones included until the next Compact.
  const std::vector<Contact>& All() const { return contacts_; }
  size_t Size() const { return contacts_.size() - ended_; }
  // The touching contact of this key, or none.
  Contact* Find(uint64_t key);
  bool IsTouching(uint64_t key) const;
  // Adds a contact whose key is not touching yet. Cheapest in rising key order.
  void Insert(const Contact& contact);
  void Erase(uint64_t key);
  // Takes out one contact of the volume with this id, if it has any, looking from `from` on
  // (start at 0; the call moves it past the contact taken). No Insert or Compact may come
  // between the calls of one search.
  bool TakeOneOf(int32_t id, Contact& taken, size_t& from);
  // Drops the ended contacts.
  void Compact();
  // Room for `contacts` contacts and volume ids below `volumes`, so touches up to that many
  // allocate nothing.
  void Reserve(size_t contacts, size_t volumes);

 private:
  void End(Contact& contact);
  // The lowest key of the contacts whose first id is `first`.
  static uint64_t BlockKey(int32_t first);
  // The first contact at or after index `from` whose key is not below `key`.
  std::vector<Contact>::iterator FirstAtOrAfter(uint64_t key, size_t from);

  std::vector<Contact> contacts_;
  size_t ended_ = 0;
  // By volume id: its touching contacts in which it is the second (higher) id. The others
  // are one block in key order, so a volume's contacts are found without a walk of them all.
  std::vector<int32_t> asSecond_;
};

}  // namespace engine
