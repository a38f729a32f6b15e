// The physics step, the joining and leaving of volumes and bodies, trigger events and ray casts.
#include "platform/physics/Physics.h"

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Systems.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

// A step in which more than one volume in this many changed searches every pair afresh.
constexpr size_t kFullSearchShare = 3;

// An object that is being deactivated or destroyed (itself or an ancestor) hears no more
// trigger events and starts no touches.
bool GoingAway(const GameObject& object) {
  if (!object.GetActiveInHierarchy()) return true;
  for (const GameObject* o = &object; o; o = o->GetParent()) {
    if (o->IsDestroyed()) return true;
  }
  return false;
}

}  // namespace

Physics& Physics::Current() { return Systems::Current().Get<Physics>(); }

void Physics::RunPhase() { Step(Time::DeltaTime()); }

// ---------------------------------------------------------------------------------------------
// Joining and leaving

void Physics::AddVolume(Collider& collider) {
  if (collider.volumeId_ >= 0) return;
  int32_t id;
  if (freeVolumeIds_.empty()) {
    id = static_cast<int32_t>(volumes_.size());
    volumes_.emplace_back();
    if (volumes_.capacity() > changed_.capacity()) KeepRoomForVolumes();
  } else {
    id = freeVolumeIds_.back();
    freeVolumeIds_.pop_back();
  }
  Volume& v = volumes_[static_cast<size_t>(id)];
  v.collider = &collider;
  v.transform = &collider.transform();
  v.objectSlot = collider.gameObject().SlotIndex();
  v.live = true;
  v.trigger = collider.IsTrigger();
  v.inPlay = true;
  collider.volumeId_ = id;
  broadPhase_.Insert(id);
  PlaceVolume(id, collider);
}

// Volumes join mostly while a scene loads; their lists grow with them then, not when the
// volumes move, leave or touch mid-play. A scene's triggers touch a volume or so each, so the
// pair lists get room for one pair per volume.
void Physics::KeepRoomForVolumes() {
  const size_t room = volumes_.capacity();
  freeVolumeIds_.reserve(room);
  changed_.reserve(room);
  changedMark_.reserve(room);
  overlaps_.reserve(room);
  fresh_.reserve(room);
  merged_.reserve(room);
  changes_.reserve(room);
  contacts_.Reserve(room, room);
}

void Physics::MarkChanged(int32_t id) {
  auto index = static_cast<size_t>(id);
  if (changedMark_.size() <= index) changedMark_.resize(volumes_.size(), 0);
  if (changedMark_[index]) return;
  changedMark_[index] = 1;
  changed_.push_back(id);
}

void Physics::PlaceVolume(int32_t id, const Collider& collider) {
  Volume& v = volumes_[static_cast<size_t>(id)];
  v.shape = collider.GetWorldShape();
  v.placedWorld = v.transform->WorldVersion();
  v.placedShape = collider.ShapeVersion();
  broadPhase_.SetBox(id, v.shape.GetBounds());
  MarkChanged(id);
}

void Physics::RemoveVolume(Collider& collider) {
  int32_t id = collider.volumeId_;
  if (id < 0) return;
  collider.volumeId_ = -1;
  broadPhase_.Erase(id);
  MarkChanged(id);
  volumes_[static_cast<size_t>(id)] = Volume{};
  // One contact at a time: a handler may end other contacts of this volume meanwhile.
  ContactList::Contact c;
  size_t from = 0;
  while (contacts_.TakeOneOf(id, c, from)) {
    bool leavingFirst = ContactList::FirstId(c.key) == id;
    const Ref<Collider>& leaving = leavingFirst ? c.first : c.second;
    const Ref<Collider>& staying = leavingFirst ? c.second : c.first;
    if (leavingFirst ? c.secondTold : c.firstTold) Tell(staying, leaving, &Lifecycle::TriggerExit);
    if (leavingFirst ? c.firstTold : c.secondTold) Tell(leaving, staying, &Lifecycle::TriggerExit);
  }
  // Freed last, so nothing that joins during the exits above takes this id.
  freeVolumeIds_.push_back(id);
}

void Physics::AddBody(Rigidbody& body) {
  if (body.bodyId_ >= 0) return;
  body.bodyId_ = static_cast<int32_t>(bodies_.size());
  bodies_.emplace_back(&body);
}

void Physics::RemoveBody(Rigidbody& body) {
  int32_t id = body.bodyId_;
  if (id < 0) return;
  body.bodyId_ = -1;
  auto index = static_cast<size_t>(id);
  if (index + 1 != bodies_.size()) {
    bodies_[index] = bodies_.back();
    if (Rigidbody* moved = bodies_[index].Get()) moved->bodyId_ = id;
  }
  bodies_.pop_back();
}

// ---------------------------------------------------------------------------------------------
// The step

void Physics::Step(float dt) {
  SS_ASSERT(!stepping_, "the physics step was run from inside a trigger event");
  stepping_ = true;
  MoveBodies(dt);
  PlaceVolumes();
  FindOverlaps();
  GatherChanges();
  // Ends first, so that leaving one area and entering the next in one step reads in order.
  for (size_t i = 0; i < changes_.size(); ++i) {
    if (!changes_[i].begins) SendEnd(changes_[i]);
  }
  for (size_t i = 0; i < changes_.size(); ++i) {
    if (changes_[i].begins) SendBegin(changes_[i]);
  }
  changes_.clear();
  stepping_ = false;
}

void Physics::MoveBodies(float dt) {
  for (const Ref<Rigidbody>& ref : bodies_) {
    if (Rigidbody* body = ref.Get()) body->Advance(dt, *this);
  }
}

void Physics::PlaceVolumes() {
  // Doomed stays doomed, and an object marked for destruction marks everything below it; so
  // unless some object changed its parent since the last step, a volume that was in play then
  // has left it only if its own object is now going away.
  bool sameHierarchy = GameObject::HierarchyVersion() == placedHierarchy_;
  placedHierarchy_ = GameObject::HierarchyVersion();
  for (size_t i = 0; i < volumes_.size(); ++i) {
    Volume& v = volumes_[i];
    if (!v.live) continue;
    const Collider* c = v.collider.Get();
    SS_ASSERT(c != nullptr, "a collider was destroyed without leaving the physics world");
    if (!c) continue;
    bool trigger = c->IsTrigger();
    const GameObject& object = c->gameObject();
    bool inPlay = sameHierarchy && v.playChecked ? v.inPlay && object.GetActiveInHierarchy() && !object.IsDestroyed()
                                                 : !GoingAway(object);
    v.playChecked = true;
    if (trigger != v.trigger || inPlay != v.inPlay) {
      v.trigger = trigger;
      v.inPlay = inPlay;
      MarkChanged(static_cast<int32_t>(i));
    }
    if (v.transform->WorldVersion() != v.placedWorld || c->ShapeVersion() != v.placedShape) {
      PlaceVolume(static_cast<int32_t>(i), *c);
    }
  }
}

void Physics::FindOverlaps() {
  auto touches = [this](std::vector<uint64_t>& out) {
    return [this, &out](int32_t a, int32_t b) {
      const Volume& va = volumes_[static_cast<size_t>(a)];
      const Volume& vb = volumes_[static_cast<size_t>(b)];
      if (!va.trigger && !vb.trigger) return;
      if (va.objectSlot == vb.objectSlot || !va.inPlay || !vb.inPlay) return;
      if (Overlaps(va.shape, vb.shape)) out.push_back(ContactList::Key(a, b));
    };
  };
  if (!broadPhase_.CanFindPairsOf() || changed_.size() * kFullSearchShare > VolumeCount()) {
    overlaps_.clear();
    broadPhase_.FindPairs(touches(overlaps_));
    std::sort(overlaps_.begin(), overlaps_.end());
  } else {
    // A pair of volumes that were neither moved, reshaped, switched nor replaced overlaps as it
    // did in the last step; only the pairs of the changed ones are asked again.
    std::erase_if(overlaps_, [this](uint64_t key) {
      return changedMark_[static_cast<size_t>(ContactList::FirstId(key))] ||
             changedMark_[static_cast<size_t>(ContactList::SecondId(key))];
    });
    fresh_.clear();
    broadPhase_.FindPairsOf(changed_, changedMark_, touches(fresh_));
    std::sort(fresh_.begin(), fresh_.end());
    merged_.clear();
    std::merge(overlaps_.begin(), overlaps_.end(), fresh_.begin(), fresh_.end(), std::back_inserter(merged_));
    overlaps_.swap(merged_);
  }
  for (int32_t id : changed_) changedMark_[static_cast<size_t>(id)] = 0;
  changed_.clear();
}

void Physics::GatherChanges() {
  changes_.clear();
  contacts_.Compact();
  const std::vector<ContactList::Contact>& touching = contacts_.All();
  size_t i = 0;
  size_t j = 0;
  while (i < touching.size() || j < overlaps_.size()) {
    bool ended = j == overlaps_.size() || (i < touching.size() && touching[i].key < overlaps_[j]);
    bool begun = !ended && (i == touching.size() || overlaps_[j] < touching[i].key);
    if (ended) {
      changes_.push_back({false, touching[i].key, touching[i].first, touching[i].second});
      ++i;
    } else if (begun) {
      uint64_t key = overlaps_[j];
      changes_.push_back({true, key, volumes_[static_cast<size_t>(ContactList::FirstId(key))].collider,
                          volumes_[static_cast<size_t>(ContactList::SecondId(key))].collider});
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
}

void Physics::SendEnd(const TouchChange& change) {
  ContactList::Contact* found = contacts_.Find(change.key);
  // Already ended by a volume leaving during an earlier event of this step.
  if (!found || !(found->first == change.first) || !(found->second == change.second)) return;
  ContactList::Contact c = *found;
  contacts_.Erase(change.key);
  if (c.firstTold) Tell(c.first, c.second, &Lifecycle::TriggerExit);
  if (c.secondTold) Tell(c.second, c.first, &Lifecycle::TriggerExit);
}

void Physics::SendBegin(const TouchChange& change) {
  Collider* a = change.first.Get();
  Collider* b = change.second.Get();
  // Both volumes must still take part, under the same ids, on objects that stay.
  if (!a || !b || a->volumeId_ != ContactList::FirstId(change.key) ||
      b->volumeId_ != ContactList::SecondId(change.key)) {
    return;
  }
  if (GoingAway(a->gameObject()) || GoingAway(b->gameObject()) || contacts_.Find(change.key)) return;
  contacts_.Insert({change.key, change.first, change.second, true, false});
  Tell(change.first, change.second, &Lifecycle::TriggerEnter);
  // The first side's handlers may have ended the touch, or doomed either object.
  ContactList::Contact* c = contacts_.Find(change.key);
  if (!c || !(c->first == change.first) || !(c->second == change.second)) return;
  a = change.first.Get();
  b = change.second.Get();
  if (!a || !b || GoingAway(a->gameObject()) || GoingAway(b->gameObject())) return;
  c->secondTold = true;
  Tell(change.second, change.first, &Lifecycle::TriggerEnter);
}

void Physics::Tell(const Ref<Collider>& self, const Ref<Collider>& other, TriggerHook hook) {
  // Index walk with every handle read again: a handler may add components or destroy either side.
  for (size_t i = 0;; ++i) {
    Collider* me = self.Get();
    Collider* them = other.Get();
    if (!me || !them) return;
    GameObject& object = me->gameObject();
    if (GoingAway(object) || i >= object.Components().size()) return;
    hook(*object.Components()[i], *them);
  }
}

bool Physics::AreTouching(const Collider& a, const Collider& b) const {
  if (a.volumeId_ < 0 || b.volumeId_ < 0) return false;
  return contacts_.IsTouching(ContactList::Key(a.volumeId_, b.volumeId_));
}

// ---------------------------------------------------------------------------------------------
// Ray casts

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                      TriggerQuery triggers) {
  return Current().CastRay(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::CastRay(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                      TriggerQuery triggers) const {
  hit = RaycastHit{};
  Vec3 dir = Normalize(direction);
  if (dir == Vec3::Zero() || !(maxDistance >= 0.0f)) return false;
  bool found = false;
  float nearest = maxDistance;
  for (const Volume& v : volumes_) {
    if (!v.live) continue;
    Collider* c = v.collider.Get();
    if (!c || (c->IsTrigger() && triggers == TriggerQuery::IGNORE)) continue;
    if (!layerMask.Contains(c->gameObject().GetLayer())) continue;
    float distance = 0.0f;
    Vec3 normal;
    if (!RayEnters(c->GetWorldShape(), origin, dir, nearest, distance, normal)) continue;
    if (found && distance >= nearest) continue;
    found = true;
    nearest = distance;
    hit = RaycastHit{origin + dir * distance, normal, distance, c};
  }
  return found;
}

}  // namespace engine
