// Sorted contact storage.
#include "platform/physics/detail/ContactList.h"

#include <algorithm>

namespace engine {

namespace {
// Keeps contacts in one vector sorted by pair key, so lookups are binary searches and pairs
// sharing a lower id sit side by side. Ending a contact only marks it, which keeps order and
// indices valid until Compact removes the marked ones. Insert and End keep the counts in asSecond_
// in step, and TakeOneOf stops looking through earlier blocks once the count for its id is zero.
auto KeyBefore = [](const ContactList::Contact& c, uint64_t key) { return c.key < key; };
}  // namespace

// The lower id fills the upper 32 bits, so Key(7, 3) and Key(3, 7) both give 0x0000000300000007.
uint64_t ContactList::Key(int32_t a, int32_t b) {
  auto lo = static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b)));
  auto hi = static_cast<uint64_t>(static_cast<uint32_t>(std::max(a, b)));
  return (lo << 32) | hi;
}

ContactList::Contact* ContactList::Find(uint64_t key) {
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key, KeyBefore);
  return it != contacts_.end() && it->key == key && !it->ended ? &*it : nullptr;
}

bool ContactList::IsTouching(uint64_t key) const {
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key, KeyBefore);
  return it != contacts_.end() && it->key == key && !it->ended;
}

void ContactList::Insert(const Contact& contact) {
  // Keys are unique in the list: an ended contact of the same pair is taken over in place.
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), contact.key, KeyBefore);
  auto second = static_cast<size_t>(SecondId(contact.key));
  if (asSecond_.size() <= second) asSecond_.resize(second + 1, 0);
  // End already took an ended contact off this count, so taking it over counts it again just like
  // a new one.
  ++asSecond_[second];
  if (it != contacts_.end() && it->key == contact.key) {
    if (it->ended) --ended_;
    *it = contact;
    it->ended = false;
    return;
  }
  contacts_.insert(it, contact);
}

void ContactList::Reserve(size_t contacts, size_t volumes) {
  contacts_.reserve(contacts);
  asSecond_.reserve(volumes);
}

void ContactList::Erase(uint64_t key) {
  if (Contact* c = Find(key)) End(*c);
}

bool ContactList::TakeOneOf(int32_t id, Contact& taken, size_t& from) {
  // Contacts naming `id` second lie one in each block of a lower first id, all before the
  // block of those naming it first: each earlier block is looked into, not walked.
  auto index = static_cast<size_t>(id);
  // With touching pairs (1,5), (2,3), (2,5), (5,9) and id 5, the first call takes (1,5) and leaves
  // `from` at 1, the second takes (2,5) and leaves it at 3; the count is then zero, so the third
  // skips this loop and takes (5,9).
  while (index < asSecond_.size() && asSecond_[index] > 0 && from < contacts_.size()) {
    int32_t first = FirstId(contacts_[from].key);
    if (first >= id) break;
    auto blockEnd = FirstAtOrAfter(BlockKey(first + 1), from);
    auto it = std::lower_bound(contacts_.begin() + static_cast<std::ptrdiff_t>(from), blockEnd,
                               BlockKey(first) | static_cast<uint32_t>(id), KeyBefore);
    from = static_cast<size_t>(blockEnd - contacts_.begin());
    if (it != blockEnd && SecondId(it->key) == id && !it->ended) {
      taken = *it;
      End(*it);
      return true;
    }
  }
  // The max keeps a resumed search from going back over contacts it has already passed.
  from = std::max(from, static_cast<size_t>(FirstAtOrAfter(BlockKey(id), 0) - contacts_.begin()));
  for (; from < contacts_.size() && FirstId(contacts_[from].key) == id; ++from) {
    Contact& c = contacts_[from];
    if (c.ended) continue;
    taken = c;
    End(c);
    ++from;
    return true;
  }
  return false;
}

uint64_t ContactList::BlockKey(int32_t first) { return static_cast<uint64_t>(static_cast<uint32_t>(first)) << 32; }

std::vector<ContactList::Contact>::iterator ContactList::FirstAtOrAfter(uint64_t key, size_t from) {
  return std::lower_bound(contacts_.begin() + static_cast<std::ptrdiff_t>(from), contacts_.end(), key, KeyBefore);
}

void ContactList::Compact() {
  if (ended_ == 0) return;
  std::erase_if(contacts_, [](const Contact& c) { return c.ended; });
  ended_ = 0;
}

// The key stays, so binary searches still work; the references are dropped, which is why TakeOneOf
// copies the contact first.
void ContactList::End(Contact& contact) {
  --asSecond_[static_cast<size_t>(SecondId(contact.key))];
  contact.ended = true;
  contact.first = nullptr;
  contact.second = nullptr;
  ++ended_;
}

}  // namespace engine
