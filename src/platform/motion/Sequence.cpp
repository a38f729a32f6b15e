// Building sequences on top of the manager's slots.
#include "platform/motion/Sequence.h"

#include "platform/motion/TweenManager.h"

namespace engine {

// Builds a timeline inside the sequence's pooled slot, where buildEnd holds the place of the next
// append and lastInsert the place of the last item. Appends, joins and callbacks come down to
// TweenManager::Insert at a time read from these two, and a refused insert leaves both unchanged.
// With tweens of 0.3 s, Append, Join, Append places them at 0, 0 and 0.3.
Sequence Sequence::Create() { return Sequence(TweenManager::Current().Create(TweenKind::SEQUENCE, 0.0f)); }

namespace {
TweenActions* ActionsOf(const Tween& handle) {
  TweenManager* m = TweenManager::Find();
  return m != nullptr ? m->ActionsOf(handle) : nullptr;
}
}  // namespace

float Sequence::End() const {
  const TweenActions* a = ActionsOf(*this);
  return a != nullptr ? a->buildEnd : 0.0f;
}

float Sequence::LastInsert() const {
  const TweenActions* a = ActionsOf(*this);
  return a != nullptr ? a->lastInsert : 0.0f;
}

void Sequence::SetLastInsert(float at) const {
  if (TweenActions* a = ActionsOf(*this)) a->lastInsert = at;
}

Sequence& Sequence::Append(Tween tween) { return Insert(End(), tween); }

Sequence& Sequence::Join(Tween tween) { return Insert(LastInsert(), tween); }

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  TweenManager* m = TweenManager::Find();
  // The recorded place leaves out the tween's own delay: after an insert at 1.0 of a tween delayed
  // by 0.5, Join places at 1.0, not 1.5.
  if (m != nullptr && m->Insert(*this, tween, atSeconds)) SetLastInsert(atSeconds);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenManager* m = TweenManager::Find();
  TweenRecord* r = m != nullptr ? m->Resolve(*this) : nullptr;
  if (r == nullptr || r->started || seconds <= 0.0f) return *this;
  TweenActions& a = *m->ActionsOf(*this);
  // Taken before the end moves: with an end of 0.6 and a pause of 0.2, a Join then lands at 0.6
  // and an Append at 0.8.
  a.lastInsert = a.buildEnd;
  a.buildEnd += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(TweenFunction<void()> callback) {
  return InsertCallback(End(), std::move(callback));
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenFunction<void()> callback) {
  TweenManager* m = TweenManager::Find();
  if (m == nullptr || m->Resolve(*this) == nullptr) return *this;
  Tween point = m->Create(TweenKind::CALLBACK, 0.0f);
  m->ActionsOf(point)->onComplete = std::move(callback);
  if (m->Insert(*this, point, atSeconds)) {
    SetLastInsert(atSeconds);
  } else {
    // A sequence that already plays refuses the point, which would otherwise stay alive as a
    // top-level tween; false ends it without calling the callback.
    m->Kill(point, false);
  }
  return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
  Tween::SetDelay(seconds);
  return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type) {
  Tween::SetLoops(loops, type);
  return *this;
}

Sequence& Sequence::SetUpdate(TweenClock clock) {
  Tween::SetUpdate(clock);
  return *this;
}

Sequence& Sequence::SetLink(const Object* owner) {
  Tween::SetLink(owner);
  return *this;
}

Sequence& Sequence::OnComplete(TweenFunction<void()> action) {
  Tween::OnComplete(std::move(action));
  return *this;
}

}  // namespace engine
