// The waits a routine can co_await: the next frame, a delay in game time (scaled; it stands
// still while the time scale is 0) or in real time, and the cancellation of a token. Each
// takes an optional token; once it is cancelled the wait ends its routine quietly. Delays are
// in seconds and measured on the frame passes (see RoutineScheduler).
//
//   co_await NextFrame();
//   co_await Delay(0.1f, sellAreaToken.Token());
//   co_await DelayRealtime(3.0f);
//   co_await WaitUntilCancelled(grown.Token());   // carries on once `grown` is cancelled
//   co_await WaitUntil([&] { return ready; });     (RoutineWaitUntil.h)
#pragma once

#include "platform/motion/CancellationToken.h"
#include "platform/motion/Routine.h"
#include "platform/motion/RoutineScheduler.h"

#include <coroutine>

namespace engine {

class RoutineWait {
 public:
  using Handle = std::coroutine_handle<Routine::promise_type>;

  static RoutineWait Frame(CancellationToken token) { return {Kind::FRAME, 0.0f, token}; }
  static RoutineWait GameTime(float seconds, CancellationToken token) { return {Kind::GAME_TIME, seconds, token}; }
  static RoutineWait RealTime(float seconds, CancellationToken token) { return {Kind::REAL_TIME, seconds, token}; }
  static RoutineWait Cancelled(CancellationToken watched) { return {Kind::UNTIL_CANCELLED, 0.0f, watched}; }

  bool await_ready() const noexcept;
  void await_suspend(Handle routine);
  void await_resume() const noexcept {}

  // For waits on a condition of their own: suspends `routine` until condition(state) holds,
  // checked once a frame; `state` must live in the routine's frame (the awaiter itself).
  static void SuspendUntil(Handle routine, const CancellationToken& token, RoutineScheduler::Condition condition,
                           void* state);

 private:
  enum class Kind : uint8_t { FRAME, GAME_TIME, REAL_TIME, UNTIL_CANCELLED };

  RoutineWait(Kind kind, float seconds, CancellationToken token) : kind_(kind), seconds_(seconds), token_(token) {}
  static bool TokenCancelled(void* token);

  Kind kind_;
  float seconds_;
  // The wait's cancellation; for UNTIL_CANCELLED the token being waited for.
  CancellationToken token_;
};

inline RoutineWait NextFrame(CancellationToken token = {}) { return RoutineWait::Frame(token); }
inline RoutineWait Delay(float seconds, CancellationToken token = {}) { return RoutineWait::GameTime(seconds, token); }
inline RoutineWait DelayRealtime(float seconds, CancellationToken token = {}) {
  return RoutineWait::RealTime(seconds, token);
}
inline RoutineWait WaitUntilCancelled(CancellationToken watched) { return RoutineWait::Cancelled(watched); }

}  // namespace engine
