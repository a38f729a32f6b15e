// Sorted contact storage.
#include "platform/physics/detail/ContactList.h"

#include <algorithm>

namespace engine {

namespace {
auto KeyBefore = [](const ContactList::Contact& c, uint64_t key) { return c.key < key; };
}  // namespace

uint64_t ContactList::Key(int32_t a, int32_t b) {
  auto lo = static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b)));
  auto hi = static_cast<uint64_t>(static_cast<uint32_t>(std::max(a, b)));
  return (lo << 32) | hi;
}

ContactList::Contact* ContactList::Find(uint64_t key) {
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key, KeyBefore);
  return it != contacts_.end() && it->key == key ? &*it : nullptr;
}

void ContactList::Insert(const Contact& contact) {
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), contact.key, KeyBefore);
  contacts_.insert(it, contact);
}

void ContactList::Erase(uint64_t key) {
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key, KeyBefore);
  if (it != contacts_.end() && it->key == key) contacts_.erase(it);
}

bool ContactList::TakeOneOf(int32_t id, Contact& taken) {
  for (auto it = contacts_.begin(); it != contacts_.end(); ++it) {
    if (FirstId(it->key) != id && SecondId(it->key) != id) continue;
    taken = *it;
    contacts_.erase(it);
    return true;
  }
  return false;
}

}  // namespace engine
