// A wait until a condition holds, checked once a frame (first when the wait begins: a
// condition that already holds does not wait). The predicate is kept inside the awaiter, in
// the routine's frame, so waiting allocates nothing.
//
//   co_await WaitUntil([&] { return block.IsGrown(); }, token);
#pragma once

#include "platform/motion/RoutineWait.h"

#include <type_traits>
#include <utility>

namespace engine {

template <class Predicate>
class RoutineWaitUntil {
 public:
  RoutineWaitUntil(Predicate predicate, CancellationToken token) : predicate_(std::move(predicate)), token_(token) {}

  bool await_ready() { return !token_.IsCancellationRequested() && static_cast<bool>(predicate_()); }
  void await_suspend(RoutineWait::Handle routine) { RoutineWait::SuspendUntil(routine, token_, &Check, &predicate_); }
  void await_resume() const noexcept {}

 private:
  static bool Check(void* predicate) { return static_cast<bool>((*static_cast<Predicate*>(predicate))()); }

  Predicate predicate_;
  CancellationToken token_;
};

template <class Predicate>
RoutineWaitUntil<std::decay_t<Predicate>> WaitUntil(Predicate&& predicate, CancellationToken token = {}) {
  return {std::forward<Predicate>(predicate), token};
}

}  // namespace engine
