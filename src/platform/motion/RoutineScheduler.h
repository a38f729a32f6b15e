// The engine system that resumes routines, once per frame after the frame updates. Each
// waiting routine is one entry in a slot table; a frame's pass walks the table, ends the
// routines whose wait was cancelled or whose owner is gone, and resumes those whose wait is
// over. Delays are measured on the passes: each pass after the one in which a wait began takes
// that frame's delta (scaled, or real for real-time waits) off the remaining time, and the
// wait is over in the pass where the remaining time reaches zero. So a wait always lasts at
// least one frame, and a game-time wait stands still while the time scale is 0.
//
// Routines may start, stop or cancel other routines while they run; frames are destroyed only
// here, at the start and end of a pass and when the engine goes away, never while any
// routine's code is on the stack.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/motion/CancellationToken.h"

#include <coroutine>
#include <cstdint>
#include <vector>

namespace engine {

class Clock;
class Routine;

class RoutineScheduler final : public EngineSystem {
 public:
  // What a suspended routine waits for.
  enum class WaitKind : uint8_t { FRAME, GAME_TIME, REAL_TIME, CONDITION };
  using Condition = bool (*)(void* state);

  RoutineScheduler();
  ~RoutineScheduler() override;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // The running engine's scheduler.
  static RoutineScheduler& Current();

  FramePhase Phase() const override { return FramePhase::Routines; }
  void RunPhase() override;

  // Routines that have neither finished nor ended.
  size_t RunningCount() const { return running_; }

  // ---- For Routine and the waits --------------------------------------------------------
  uint32_t Register(std::coroutine_handle<> frame, const Object* owner);
  // Suspends routine `node` until its wait is over (the condition holds, for CONDITION).
  void BeginWait(uint32_t node, WaitKind kind, float seconds, const CancellationToken& token,
                 Condition condition = nullptr, void* state = nullptr);
  // Suspends routine `parent` until `child` finishes.
  void AwaitChild(uint32_t parent, Routine& child);
  // The routine's body is done; returns what runs next (its waiting parent, or nothing).
  std::coroutine_handle<> Finish(uint32_t node, bool failed);
  void Stop(uint32_t node);
  void SetHolder(uint32_t node, Routine* holder);

 private:
  enum class NodeState : uint8_t { FREE, RUNNING, WAITING, AWAITING, ENDED };

  struct Node {
    std::coroutine_handle<> frame;
    uint32_t generation = 1;
    NodeState state = NodeState::FREE;
    WaitKind wait = WaitKind::FRAME;
    double remaining = 0.0;  // seconds left of a delay
    int64_t since = 0;       // frame in which the wait began
    CancellationToken token;
    Condition condition = nullptr;
    void* conditionState = nullptr;
    ObjectRef owner;
    uint32_t parent = 0;  // the routine awaiting this one
    uint32_t child = 0;   // the routine this one awaits
    Routine* holder = nullptr;
  };

  bool ShouldEnd(uint32_t node) const;
  bool WaitIsOver(uint32_t node, float delta, float unscaledDelta);
  void Resume(uint32_t node);
  // Ends the whole await chain that `node` belongs to, innermost routine first.
  void EndChain(uint32_t node);
  void End(uint32_t node);
  void DestroyEnded();
  void EndEverything();

  const Clock* clock_;
  std::vector<Node> nodes_;
  std::vector<uint32_t> freeNodes_;
  // Ended routines whose frames are destroyed at the next safe point, in this order.
  std::vector<uint32_t> ended_;
  size_t running_ = 0;
};

}  // namespace engine
