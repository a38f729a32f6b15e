// The plain waits, handed to the scheduler when the routine suspends.
#include "platform/motion/RoutineWait.h"

namespace engine {

// Turns each kind of wait into one BeginWait call on the routine's scheduler, made as the routine
// suspends. Frame and timed waits hand over their token to end the routine early, while a wait for
// a cancellation becomes a condition that polls its token.
bool RoutineWait::await_ready() const noexcept {
  // A cancelled wait still suspends: the scheduler then ends the routine.
  return kind_ == Kind::UNTIL_CANCELLED && token_.IsCancellationRequested();
}

void RoutineWait::await_suspend(Handle routine) {
  RoutineScheduler& scheduler = routine.promise().Scheduler();
  uint32_t node = routine.promise().Node();
  switch (kind_) {
    case Kind::FRAME: scheduler.BeginWait(node, RoutineScheduler::WaitKind::FRAME, 0.0f, token_); break;
    case Kind::GAME_TIME: scheduler.BeginWait(node, RoutineScheduler::WaitKind::GAME_TIME, seconds_, token_); break;
    case Kind::REAL_TIME: scheduler.BeginWait(node, RoutineScheduler::WaitKind::REAL_TIME, seconds_, token_); break;
    // The token is what is being waited for, so an empty one is passed as the canceller; token_
    // there would end the routine just when it should carry on.
    case Kind::UNTIL_CANCELLED: SuspendUntil(routine, {}, &TokenCancelled, &token_); break;
  }
}

void RoutineWait::SuspendUntil(Handle routine, const CancellationToken& token, RoutineScheduler::Condition condition,
                               void* state) {
  routine.promise().Scheduler().BeginWait(routine.promise().Node(), RoutineScheduler::WaitKind::CONDITION, 0.0f, token,
                                          condition, state);
}

bool RoutineWait::TokenCancelled(void* token) {
  return static_cast<const CancellationToken*>(token)->IsCancellationRequested();
}

}  // namespace engine
