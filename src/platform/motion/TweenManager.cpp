// The pool, the frame pass, and how tweens and sequences move through their time.
#include "platform/motion/TweenManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Systems.h"
#include "platform/core/Transform.h"
#include "platform/motion/OwnerGone.h"
#include "platform/motion/TweenShapes.h"
#include "platform/motion/detail/TweenApplier.h"
#include "platform/time/Time.h"

#include <cmath>

namespace engine {

namespace {
// Time step that carries anything to its end (a completion).
constexpr float kForever = 1e30f;

// Whether the record plays its current loop backwards: the odd loops of a yoyo.
inline bool PlaysBackwards(const TweenRecord& record) {
  return record.loopType == LoopType::YOYO && record.loop % 2 == 1;
}

// The orphan check, handing back the target transform when that lives (none when it has none).
// The target is only ever a transform, so its object's mark is read without asking its type.
// Small and asked for every tween every frame, so kept where the pass can take it in.
inline bool Orphaned(const TweenRecord& record, Transform*& target) {
  target = nullptr;
  if (record.link.WasSet() && OwnerGone(record.link)) return true;
  if (!record.target.WasSet()) return false;
  target = static_cast<Transform*>(record.target.GetObject());
  return target == nullptr || target->gameObject().IsDestroyed();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Pool

TweenManager::TweenManager() { AddChunk(); }

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() { return Systems::Current().Get<TweenManager>(); }

TweenManager* TweenManager::Find() { return Systems::HasCurrent() ? &Current() : nullptr; }

void TweenManager::AddChunk() {
  chunks_.push_back(std::make_unique<Chunk>());
  uint32_t base = static_cast<uint32_t>(chunks_.size() - 1) * kChunkSize;
  // Every list holds at most one entry per slot, so sized to the pool they never grow in play.
  freeSlots_.reserve(Capacity());
  pendingFree_.reserve(Capacity());
  updateList_.reserve(Capacity());
  for (uint32_t i = kChunkSize; i-- > 0;) freeSlots_.push_back(base + i);
}

void TweenManager::Reserve(size_t slots) {
  while (Capacity() < slots) AddChunk();
}

uint32_t TweenManager::TakeSlot() {
  if (freeSlots_.empty()) AddChunk();
  uint32_t slot = freeSlots_.back();
  freeSlots_.pop_back();
  return slot;
}

Tween TweenManager::Create(TweenKind kind, float duration) {
  uint32_t slot = TakeSlot();
  TweenRecord& r = Record(slot);
  uint32_t generation = r.generation;
  bool listed = r.listed;
  r = TweenRecord{};
  r.generation = generation;
  r.listed = listed;
  r.alive = true;
  r.kind = kind;
  r.duration = duration > 0.0f ? duration : 0.0f;
  if (!r.listed) {
    updateList_.push_back(slot);
    r.listed = true;
  }
  ++live_;
  return HandleOf(slot);
}

TweenRecord* TweenManager::Resolve(const Tween& handle) {
  if (handle.slot_ == 0 || handle.slot_ > Capacity()) return nullptr;
  uint32_t slot = handle.slot_ - 1;
  return IsLive(slot, handle.generation_) ? &Record(slot) : nullptr;
}

TweenActions* TweenManager::ActionsOf(const Tween& handle) {
  return Resolve(handle) != nullptr ? &Actions(handle.slot_ - 1) : nullptr;
}

void TweenManager::Release(uint32_t slot) {
  TweenRecord& r = Record(slot);
  if (!r.alive) return;
  r.alive = false;
  if (++r.generation == 0) r.generation = 1;
  --live_;
  listDirty_ = true;
  if (r.kind == TweenKind::SEQUENCE) {
    // Read the link before releasing: a released slot may be freed (and cleared) at once.
    for (uint32_t c = Actions(slot).first; c != 0;) {
      uint32_t next = Actions(c - 1).next;
      Release(c - 1);
      c = next;
    }
  }
  if (busyDepth_ > 0) {
    pendingFree_.push_back(slot);
  } else {
    Free(slot);
  }
}

void TweenManager::Free(uint32_t slot) {
  Actions(slot).Reset();
  freeSlots_.push_back(slot);
}

void TweenManager::LeaveCallbacks() {
  if (--busyDepth_ > 0) return;
  for (size_t i = 0; i < pendingFree_.size(); ++i) Free(pendingFree_[i]);
  pendingFree_.clear();
}

void TweenManager::CompactUpdateList() {
  if (!listDirty_) return;
  listDirty_ = false;
  size_t kept = 0;
  for (uint32_t slot : updateList_) {
    TweenRecord& r = Record(slot);
    if (r.alive && r.parent == 0) {
      updateList_[kept++] = slot;
    } else {
      r.listed = false;
    }
  }
  updateList_.resize(kept);
}

bool TweenManager::IsOrphaned(const TweenRecord& record) {
  Transform* target = nullptr;
  return Orphaned(record, target);
}

// ---------------------------------------------------------------------------------------------
// Frame pass

void TweenManager::RunPhase() {
  float gameDelta = Time::DeltaTime();
  float realDelta = Time::UnscaledDeltaTime();
  EnterCallbacks();
  // Tweens made during the pass are listed after `count` and start next frame.
  size_t count = updateList_.size();
  for (size_t i = 0; i < count; ++i) {
    uint32_t slot = updateList_[i];
    const TweenRecord& r = Record(slot);
    if (!r.alive || r.parent != 0) continue;
    // Checked before the pause, so a paused tween of a destroyed object does not linger.
    Transform* target = nullptr;
    if (Orphaned(r, target)) {
      Release(slot);
      continue;
    }
    if (r.paused) continue;
    float dt = r.clock == TweenClock::REAL_TIME ? realDelta : gameDelta;
    if (dt <= 0.0f || (target != nullptr && PlayWithinLoop(slot, *target, dt))) continue;
    // Only a tween still waiting for its start needs Step's delay and start.
    if (r.started) {
      Advance(slot, dt);
    } else {
      Step(slot, dt);
    }
  }
  LeaveCallbacks();
  CompactUpdateList();
}

// Most steps of most tweens: a started transform tween that stays inside its loop, its live
// target just looked up. No game code can run in between, so this needs none of Step's checks;
// anything else is left to Step. Inline: the pass asks it for every top-level tween.
inline bool TweenManager::PlayWithinLoop(uint32_t slot, Transform& target, float dt) {
  TweenRecord& r = Record(slot);
  if (!r.started || !TweenApplier::IsTransformKind(r.kind)) return false;
  float time = r.loopTime + dt;
  if (!(r.duration > 0.0f && time < r.duration)) return false;
  r.loopTime = time;
  if (r.muted) return true;
  float fraction = time / r.duration;
  if (PlaysBackwards(r)) fraction = 1.0f - fraction;
  TweenApplier::ApplyTo(target, r, Actions(slot), fraction);
  return true;
}

void TweenManager::Step(uint32_t slot, float dt) {
  TweenRecord& r = Record(slot);
  uint32_t generation = r.generation;
  if (!r.started) {
    r.waited += dt;
    if (r.waited < r.delay) return;
    dt = r.waited - r.delay;
    if (!Start(slot)) {
      if (IsLive(slot, generation)) Release(slot);
      return;
    }
    if (!IsLive(slot, generation)) return;
  }
  Advance(slot, dt);
}

bool TweenManager::Start(uint32_t slot) {
  TweenRecord& r = Record(slot);
  r.started = true;
  if (r.kind == TweenKind::SEQUENCE) {
    LayOut(slot);
    return true;
  }
  return TweenApplier::Capture(r, Actions(slot));
}

// Inline: the pass advances here every sequence and every started tween its fast path leaves.
inline void TweenManager::Advance(uint32_t slot, float dt) {
  TweenRecord& r = Record(slot);
  uint32_t generation = r.generation;
  r.busy = true;
  if (r.kind == TweenKind::SEQUENCE) {
    AdvanceSequence(slot, dt);
  } else {
    AdvanceTween(slot, dt);
  }
  if (!IsLive(slot, generation)) return;
  r.busy = false;
  if (r.completeRequested) {
    r.completeRequested = false;
    Complete(slot);
  }
}

void TweenManager::AdvanceTween(uint32_t slot, float dt) {
  TweenRecord& r = Record(slot);
  uint32_t generation = r.generation;
  bool endless = r.loops == kEndlessLoops;
  bool done = false;
  r.loopTime += dt;
  if (r.duration <= 0.0f) {
    done = true;
    if (!endless) r.loop = r.loops - 1;
  } else if (r.loopTime >= r.duration) {
    float passed = std::floor(r.loopTime / r.duration);
    if (!endless && static_cast<float>(r.loop) + passed >= static_cast<float>(r.loops)) {
      done = true;
      r.loop = r.loops - 1;
      r.loopTime = r.duration;
    } else {
      r.loopTime = Clamp(r.loopTime - passed * r.duration, 0.0f, r.duration);
      // Endless loops keep only the parity, which is all a yoyo needs.
      r.loop = endless ? static_cast<int>(std::fmod(static_cast<float>(r.loop) + passed, 2.0f))
                       : r.loop + static_cast<int>(passed);
    }
  }
  float fraction = done ? 1.0f : r.loopTime / r.duration;
  if (PlaysBackwards(r)) fraction = 1.0f - fraction;
  bool writes = done || !r.muted || !TweenApplier::IsTransformKind(r.kind);
  if (writes && !TweenApplier::Apply(r, Actions(slot), fraction)) {
    if (IsLive(slot, generation)) Release(slot);
    return;
  }
  if (done && IsLive(slot, generation)) Finish(slot);
}

void TweenManager::Complete(uint32_t slot) {
  TweenRecord& r = Record(slot);
  uint32_t generation = r.generation;
  if (r.busy) {
    // It is advancing right now (this is one of its own callbacks): it completes when that
    // step returns.
    r.completeRequested = true;
    return;
  }
  if (!r.started) {
    if (!Start(slot)) {
      if (IsLive(slot, generation)) Release(slot);
      return;
    }
    if (!IsLive(slot, generation)) return;
  }
  if (r.loops == kEndlessLoops) r.loops = r.loop + 1;
  Advance(slot, kForever);
}

void TweenManager::Finish(uint32_t slot) {
  Release(slot);
  // Freeing waits for the pass (or the completion) to end, so the action can run in place.
  TweenActions& a = Actions(slot);
  if (a.onComplete) a.onComplete();
}

void TweenManager::Kill(const Tween& handle, bool complete) {
  TweenRecord* r = Resolve(handle);
  if (r == nullptr || r->parent != 0) return;
  uint32_t slot = handle.slot_ - 1;
  // Completing would run setters and callbacks that belong to an object that is gone.
  if (!complete || IsOrphaned(*r)) {
    Release(slot);
    return;
  }
  EnterCallbacks();
  Complete(slot);
  LeaveCallbacks();
}

// ---------------------------------------------------------------------------------------------
// Sequences

bool TweenManager::Insert(const Tween& sequence, const Tween& child, float at) {
  TweenRecord* s = Resolve(sequence);
  TweenRecord* c = Resolve(child);
  if (s == nullptr || c == nullptr) return false;
  if (s->kind != TweenKind::SEQUENCE) {
    Log::Warning("[Tween] only a sequence takes other tweens");
    return false;
  }
  if (s->started) {
    Log::Warning("[Tween] a sequence takes no more tweens once it plays");
    return false;
  }
  if (c->kind == TweenKind::SEQUENCE) {
    Log::Warning("[Tween] a sequence cannot be placed in another sequence");
    return false;
  }
  if (c->parent != 0 || c->started) {
    Log::Warning("[Tween] a tween already in a sequence or already playing cannot join one");
    return false;
  }
  c->parent = sequence.slot_;
  listDirty_ = true;
  TweenActions& a = Actions(sequence.slot_ - 1);
  TweenActions& placed = Actions(child.slot_ - 1);
  placed.at = at;
  placed.prev = a.last;
  placed.next = 0;
  if (a.last != 0) {
    Actions(a.last - 1).next = child.slot_;
  } else {
    a.first = child.slot_;
  }
  a.last = child.slot_;
  float end = at + c->delay + FullDuration(*c);
  if (end > a.buildEnd) a.buildEnd = end;
  return true;
}

float TweenManager::FullDuration(const TweenRecord& record) {
  if (record.kind == TweenKind::CALLBACK) return 0.0f;
  int loops = record.loops < 1 ? 1 : record.loops;
  return record.duration * static_cast<float>(loops);
}

void TweenManager::LayOut(uint32_t slot) {
  TweenRecord& r = Record(slot);
  float length = Actions(slot).buildEnd;
  for (uint32_t placed = Actions(slot).first; placed != 0; placed = Actions(placed - 1).next) {
    TweenRecord& c = Record(placed - 1);
    TweenActions& item = Actions(placed - 1);
    if (c.loops == kEndlessLoops) {
      Log::Warning("[Tween] endless loops inside a sequence play once");
      c.loops = 1;
    }
    item.start = item.at + (c.kind == TweenKind::CALLBACK ? 0.0f : c.delay);
    item.end = item.start + FullDuration(c);
    if (item.end > length) length = item.end;
  }
  r.duration = length;
  r.cursor = -1.0f;
}

void TweenManager::AdvanceSequence(uint32_t slot, float dt) {
  TweenRecord& r = Record(slot);
  uint32_t generation = r.generation;
  float length = r.duration;
  bool endless = r.loops == kEndlessLoops;
  r.loopTime += dt;
  for (;;) {
    bool forward = !PlaysBackwards(r);
    float reached = r.loopTime < length ? r.loopTime : length;
    if (!Cross(slot, forward ? reached : length - reached, forward)) return;
    if (r.loopTime < length) return;
    bool last = !endless && r.loop + 1 >= r.loops;
    if (last || length <= 0.0f) {
      Finish(slot);
      return;
    }
    r.loopTime -= length;
    r.loop = endless ? (r.loop + 1) % 2 : r.loop + 1;
    if (r.loopType == LoopType::RESTART) {
      Rewind(slot);
      if (!IsLive(slot, generation)) return;
      r.cursor = -1.0f;
    }
  }
}

// Moves the play head from its last place to `head`. Forwards, everything between is played in
// the order it was added; backwards (a yoyo's return), in reverse.
bool TweenManager::Cross(uint32_t slot, float head, bool forward) {
  TweenRecord& r = Record(slot);
  uint32_t generation = r.generation;
  float from = r.cursor;
  r.cursor = head;
  // The placed slots cannot change while the sequence plays, and none is freed before the
  // pass ends, so walking them across callbacks is safe.
  if (forward) {
    for (uint32_t placed = Actions(slot).first; placed != 0;) {
      const TweenActions& item = Actions(placed - 1);
      if (from < item.end && item.start <= head && !MoveChild(r, generation, placed - 1, head - item.start, true)) {
        return false;
      }
      placed = item.next;
    }
  } else {
    for (uint32_t placed = Actions(slot).last; placed != 0;) {
      const TweenActions& item = Actions(placed - 1);
      if (head <= item.end && item.start < from && !MoveChild(r, generation, placed - 1, head - item.start, false)) {
        return false;
      }
      placed = item.prev;
    }
  }
  return IsLive(r, generation);
}

// Sets a placed tween to `local` seconds into its own loops (or fires a placed callback).
// False when the sequence ended meanwhile.
bool TweenManager::MoveChild(const TweenRecord& sequence, uint32_t generation, uint32_t slot, float local,
                             bool forward) {
  TweenRecord& c = Record(slot);
  TweenActions& a = Actions(slot);
  if (c.kind == TweenKind::CALLBACK) {
    if (a.onComplete) a.onComplete();
    return IsLive(sequence, generation);
  }
  if (c.targetLost) return true;
  // Looked up once: taking a transform's start and writing it run no game code.
  Transform* target = nullptr;
  if (Orphaned(c, target)) {
    c.targetLost = true;
    return true;
  }
  if (!c.started) {
    c.started = true;
    bool captured = TweenApplier::Capture(c, a);
    if (!IsLive(sequence, generation)) return false;
    if (!captured) {
      c.targetLost = true;
      return true;
    }
  }
  float full = a.end - a.start;
  float t = Clamp(local, 0.0f, full);
  LoopPoint p = LocateInLoops(t, c.duration, c.loops, c.loopType);
  // A tween without length stands at its end going forwards and at its start going back.
  if (full <= 0.0f && !forward) p = LoopPoint{0, 0.0f};
  c.loop = p.loop;
  // A live transform takes the value straight: no game code runs, so the sequence lives on.
  if (target != nullptr && TweenApplier::IsTransformKind(c.kind)) {
    TweenApplier::ApplyTo(*target, c, a, p.fraction);
  } else {
    bool applied = TweenApplier::Apply(c, a, p.fraction);
    if (!IsLive(sequence, generation)) return false;
    if (!applied) {
      c.targetLost = true;
      return true;
    }
  }
  bool atEnd = forward && t >= full;
  if (!atEnd) {
    if (t < full) c.atEnd = false;
    return true;
  }
  if (c.atEnd) return true;
  c.atEnd = true;
  if (a.onComplete) a.onComplete();
  return IsLive(sequence, generation);
}

// Puts every started tween of the sequence back to its start, last placed first, for the next
// restart loop.
void TweenManager::Rewind(uint32_t slot) {
  uint32_t generation = Record(slot).generation;
  for (uint32_t placed = Actions(slot).last; placed != 0; placed = Actions(placed - 1).prev) {
    TweenRecord& c = Record(placed - 1);
    if (c.kind == TweenKind::CALLBACK || !c.started || c.targetLost) continue;
    c.atEnd = false;
    c.loop = 0;
    if (!TweenApplier::Apply(c, Actions(placed - 1), 0.0f)) c.targetLost = true;
    if (!IsLive(slot, generation)) return;
  }
}

}  // namespace engine
