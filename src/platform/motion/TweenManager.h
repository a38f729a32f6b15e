// The tween pool and its frame pass. Every tween and sequence lives in a pooled slot; game code
// holds a Tween or Sequence handle (slot + generation) that stops matching once the tween ends.
//
// Life of a tween: made by a Tweens:: factory or Sequence::Create; first advanced by the tween
// pass of the frame it was made in (one made inside the pass waits for the next frame); waits
// out its delay, then takes its start values (so a move starts from wherever its target is
// then); plays its loops; on its end writes the exact end value, ends, then calls its completion
// action once. Killing ends it at once without its completion; killing with `complete` first
// jumps to the end value and calls the completion. A tween whose target (or linked owner) was
// destroyed, or whose scene object is marked for destruction, ends quietly: even Kill(true)
// then neither writes nor calls anything. Tweens placed in a sequence are played by it and end with it.
//
// Game code may make, kill or complete any tween from inside any tween callback: slots freed
// during the pass are reused only after it.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/motion/Tween.h"
#include "platform/motion/detail/TweenActions.h"
#include "platform/motion/detail/TweenRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Sequence;
class Transform;

class TweenManager : public EngineSystem {
 public:
  TweenManager();
  ~TweenManager() override;

  // The running engine's tween manager (made on first use).
  static TweenManager& Current();
  // The same, or none when no engine runs (handles used after shutdown do nothing).
  static TweenManager* Find();

  FramePhase Phase() const override { return FramePhase::Tweens; }
  void RunPhase() override;

  // A fresh slot of `kind` lasting `duration` seconds a loop, with the default options.
  Tween Create(TweenKind kind, float duration);
  // The live slot of a handle, or none.
  TweenRecord* Resolve(const Tween& handle);
  TweenActions* ActionsOf(const Tween& handle);
  // Its target transform or linked owner has been destroyed or is marked for destruction:
  // the tween ends quietly at the next pass, and reads as ended already.
  static bool IsOrphaned(const TweenRecord& record);
  // The sequence a nested slot plays in.
  Tween ParentOf(const TweenRecord& record) { return HandleOf(record.parent - 1); }

  void Kill(const Tween& handle, bool complete);
  // Places `child` into sequence `sequence` at `at` seconds; false (and a log line) when it
  // cannot go there.
  bool Insert(const Tween& sequence, const Tween& child, float at);

  // Slots playing or waiting (top level and in sequences), and slots made so far.
  size_t LiveCount() const { return live_; }
  size_t Capacity() const { return chunks_.size() * kChunkSize; }
  // Grows the pool to at least `slots` so that play never has to grow it.
  void Reserve(size_t slots);

 private:
  static constexpr uint32_t kChunkSize = 128;
  struct Chunk {
    TweenRecord records[kChunkSize];
    TweenActions actions[kChunkSize];
  };

  TweenRecord& Record(uint32_t slot) { return chunks_[slot / kChunkSize]->records[slot % kChunkSize]; }
  TweenActions& Actions(uint32_t slot) { return chunks_[slot / kChunkSize]->actions[slot % kChunkSize]; }
  Tween HandleOf(uint32_t slot) { return Tween(slot + 1, Record(slot).generation); }
  bool IsLive(uint32_t slot, uint32_t generation) { return IsLive(Record(slot), generation); }
  static bool IsLive(const TweenRecord& r, uint32_t generation) { return r.alive && r.generation == generation; }
  void AddChunk();
  uint32_t TakeSlot();

  // Frame pass and advancing.
  bool PlayWithinLoop(uint32_t slot, Transform& target, float dt);
  void Step(uint32_t slot, float dt);
  bool Start(uint32_t slot);
  void Advance(uint32_t slot, float dt);
  void AdvanceTween(uint32_t slot, float dt);
  void AdvanceSequence(uint32_t slot, float dt);
  void Complete(uint32_t slot);
  void Finish(uint32_t slot);

  // Sequences.
  void LayOut(uint32_t slot);
  bool Cross(uint32_t slot, float head, bool forward);
  // `generation` is the sequence's when the walk began.
  bool MoveChild(const TweenRecord& sequence, uint32_t generation, uint32_t slot, float local, bool forward);
  void Rewind(uint32_t slot);
  static float FullDuration(const TweenRecord& record);

  // Ending and freeing.
  void Release(uint32_t slot);
  void Free(uint32_t slot);
  void EnterCallbacks() { ++busyDepth_; }
  void LeaveCallbacks();
  void CompactUpdateList();

  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> pendingFree_;  // ended while callbacks may still run in them
  std::vector<uint32_t> updateList_;   // top-level slots, in the order they were made
  size_t live_ = 0;
  int busyDepth_ = 0;
  bool listDirty_ = false;  // the update list holds ended or nested slots
};

}  // namespace engine
