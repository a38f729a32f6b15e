// Async routines: C++20 coroutines that the frame loop resumes. A function returning Routine
// runs at once, up to its first wait, and then on the frame updates:
//
//   Routine PlayerUnit::ItemMagnet() {
//     isItemMagnet = true;
//     co_await Delay(3.0f, itemMagnetToken.Token());
//     isItemMagnet = false;            // never runs when the token was cancelled meanwhile
//   }
//
// Starting: call it. Dropping the returned Routine lets it run on by itself (fire and
// forget); keeping it gives a handle to ask about it or Stop() it; `co_await child` in another
// routine waits until the child has finished.
//
// Ending without finishing. A cancelled wait, a Stop(), a destroyed owner (below) or an
// exception leaving the body all end the routine quietly: it is never resumed again, the code
// after its wait never runs, nothing is thrown, and its frame is destroyed (locals' destructors
// run) by the scheduler at its next pass. Awaits form a chain that ends as one: the routines
// awaiting an ended routine end too, and so do the ones it was awaiting. A routine awaiting
// one that has finished carries on at once, in the same frame.
//
// Owner. A routine whose first parameter is an engine object (a member routine of a
// component, where that is the component itself, or a free routine given a component or
// object first) is tied to it: once that object has been destroyed, or its scene object is
// marked for destruction (even before the end of the frame removes it), the routine ends
// without being resumed. A component destroyed on its own, with its object staying, counts
// from the end of the frame. Locals' destructors must therefore not touch the owner.
//
// Lambdas: a lambda's captures live in the closure, which is usually gone by the first
// resumption. Routine lambdas take what they need as parameters and capture nothing.
//
// Cost: starting a routine allocates its coroutine frame; waiting and resuming allocate
// nothing. Everything runs on the main thread.
#pragma once

#include "platform/core/Object.h"
#include "platform/motion/detail/RoutineFrames.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class RoutineScheduler;

class Routine {
 public:
  class promise_type;
  class Awaiter;

  // A handle of no routine (as if one had finished).
  Routine() = default;
  Routine(Routine&& other) noexcept;
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  // Dropping the handle leaves the routine running.
  ~Routine();

  // Still waiting (or running): it has neither finished nor ended.
  bool IsRunning() const { return outcome_ == Outcome::RUNNING; }
  // It ran to the end of its body.
  bool IsCompleted() const { return outcome_ == Outcome::COMPLETED; }
  // It ended without finishing: cancelled, stopped, its owner destroyed, or it failed.
  bool IsCancelled() const { return outcome_ == Outcome::CANCELLED; }

  // Ends the routine (and its await chain) without resuming it. When called from inside the
  // routine itself, it goes on until its next wait and ends there.
  void Stop();

  Awaiter operator co_await() noexcept;

 private:
  friend class RoutineScheduler;

  enum class Outcome : uint8_t { NONE, RUNNING, COMPLETED, CANCELLED };

  Routine(RoutineScheduler& scheduler, uint32_t node);
  void Release();
  // The scheduler reports the end and lets go of this handle.
  void Detach(Outcome outcome) {
    node_ = 0;
    outcome_ = outcome;
  }

  RoutineScheduler* scheduler_ = nullptr;
  uint32_t node_ = 0;
  Outcome outcome_ = Outcome::NONE;
};

class Routine::promise_type {
 public:
  promise_type() { Init(nullptr); }
  // Sees the coroutine's parameters (for a member routine, the object first) to find the owner.
  template <class First, class... Rest>
  explicit promise_type(First& first, Rest&... rest) {
    Init(FirstObject(first, rest...));
  }

  // Frames come from reused storage (RoutineFrames.h).
  static void* operator new(size_t size) { return RoutineFrames::Take(size); }
  static void operator delete(void* frame, size_t size) noexcept { RoutineFrames::Give(frame, size); }

  Routine get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  auto final_suspend() noexcept {
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
        return self.promise().Finish();
      }
      void await_resume() noexcept {}
    };
    return FinalAwaiter{};
  }
  void return_void() {}
  void unhandled_exception();

  RoutineScheduler& Scheduler() const { return *scheduler_; }
  uint32_t Node() const { return node_; }

 private:
  template <class T>
  static const Object* AsObject(T& value) {
    if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
      return &value;
    } else {
      return nullptr;
    }
  }
  template <class... Args>
  static const Object* FirstObject(Args&... args) {
    const Object* found = nullptr;
    ((found = found ? found : AsObject(args)), ...);
    return found;
  }

  void Init(const Object* owner);
  std::coroutine_handle<> Finish();

  RoutineScheduler* scheduler_ = nullptr;
  const Object* owner_ = nullptr;
  uint32_t node_ = 0;
  bool failed_ = false;
};

// `co_await child`: carries on when the child finishes; ends with it when it ends unfinished.
class Routine::Awaiter {
 public:
  explicit Awaiter(Routine& child) : child_(child) {}
  bool await_ready() const noexcept {
    return child_.outcome_ == Outcome::NONE || child_.outcome_ == Outcome::COMPLETED;
  }
  void await_suspend(std::coroutine_handle<promise_type> parent) const;
  void await_resume() const noexcept {}

 private:
  Routine& child_;
};

inline Routine::Awaiter Routine::operator co_await() noexcept { return Awaiter(*this); }

}  // namespace engine
