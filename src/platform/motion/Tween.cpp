// Handle operations: each resolves its slot and does nothing when the tween has ended.
#include "platform/motion/Tween.h"

#include "platform/core/Log.h"
#include "platform/motion/TweenManager.h"

namespace engine {

namespace {

// Handle operations look up slot and generation in the current manager and write straight into the
// pooled record, so a stale handle finds nothing to change. Pausing, killing and muting go through
// TopLevel, which turns away a tween placed in a sequence. Options such as ease and delay use the
// plain lookup and still reach a placed tween.
TweenRecord* Resolve(const Tween& handle) {
  TweenManager* manager = TweenManager::Find();
  return manager != nullptr ? manager->Resolve(handle) : nullptr;
}

TweenRecord* TopLevel(const Tween& handle) {
  TweenRecord* r = Resolve(handle);
  if (r != nullptr && r->parent != 0) {
    Log::Warning("[Tween] a tween inside a sequence is played by its sequence; control the sequence");
    return nullptr;
  }
  return r;
}

}  // namespace

bool Tween::IsActive() const {
  const TweenRecord* r = Resolve(*this);
  // An orphaned tween keeps its slot until a manager pass releases it, so a live slot alone is not
  // enough.
  return r != nullptr && !TweenManager::IsOrphaned(*r);
}

bool Tween::IsPlaying() const {
  TweenManager* manager = TweenManager::Find();
  if (manager == nullptr) return false;
  TweenRecord* r = manager->Resolve(*this);
  if (r == nullptr || TweenManager::IsOrphaned(*r)) return false;
  // A nested tween plays as its sequence does.
  while (r->parent != 0) {
    // The pause flag that counts is the one on the outermost record; a placed tween's own flag is
    // not read.
    r = manager->Resolve(manager->ParentOf(*r));
    if (r == nullptr) return false;
  }
  return !r->paused;
}

void Tween::Kill(bool complete) {
  if (slot_ == 0 || TopLevel(*this) == nullptr) return;
  // A record from TopLevel proves that a manager exists, so Current() can be used here.
  TweenManager::Current().Kill(*this, complete);
}

void Tween::Pause() {
  if (TweenRecord* r = TopLevel(*this)) r->paused = true;
}

void Tween::Play() {
  if (TweenRecord* r = TopLevel(*this)) r->paused = false;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenRecord* r = Resolve(*this)) r->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenRecord* r = Resolve(*this)) r->delay = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenRecord* r = Resolve(*this)) {
    // Any negative count means endless and 0 means one play: -5 gives kEndlessLoops, 0 gives 1, 3
    // stays 3.
    r->loops = loops < 0 ? kEndlessLoops : (loops == 0 ? 1 : loops);
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(TweenClock clock) {
  if (TweenRecord* r = Resolve(*this)) r->clock = clock;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenRecord* r = Resolve(*this)) r->relative = relative;
  return *this;
}

Tween& Tween::SetMuted(bool muted) {
  // Limited to top-level tweens because a sequence moves its placed tweens without looking at
  // their muted flag.
  if (TweenRecord* r = TopLevel(*this)) r->muted = muted;
  return *this;
}

Tween& Tween::SetLink(const Object* owner) {
  if (TweenRecord* r = Resolve(*this)) r->link.Set(owner);
  return *this;
}

Tween& Tween::OnComplete(TweenFunction<void()> action) {
  TweenManager* manager = TweenManager::Find();
  if (manager == nullptr) return *this;
  if (TweenActions* a = manager->ActionsOf(*this)) a->onComplete = std::move(action);
  return *this;
}

}  // namespace engine
