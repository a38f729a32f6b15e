// Routine handles and the promise: registration with the scheduler, the end of the body, and
// failures that end a routine instead of leaving it.
#include "platform/motion/Routine.h"

#include "platform/core/Log.h"
#include "platform/motion/RoutineScheduler.h"

#include <exception>
#include <string>

namespace engine {

// ---- The handle --------------------------------------------------------------------------

Routine::Routine(RoutineScheduler& scheduler, uint32_t node)
    : scheduler_(&scheduler), node_(node), outcome_(Outcome::RUNNING) {
  scheduler.SetHolder(node, this);
}

Routine::Routine(Routine&& other) noexcept
    : scheduler_(other.scheduler_), node_(other.node_), outcome_(other.outcome_) {
  // The scheduler reports the end through the handle's address, so a move must register the new
  // one. With node 0 only the outcome is carried over.
  if (node_ != 0) scheduler_->SetHolder(node_, this);
  other.node_ = 0;
  other.outcome_ = Outcome::NONE;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this == &other) return *this;
  // Otherwise the old routine's end would still be reported here and overwrite the outcome of the
  // new one.
  Release();
  scheduler_ = other.scheduler_;
  node_ = other.node_;
  outcome_ = other.outcome_;
  if (node_ != 0) scheduler_->SetHolder(node_, this);
  other.node_ = 0;
  other.outcome_ = Outcome::NONE;
  return *this;
}

Routine::~Routine() { Release(); }

void Routine::Release() {
  // Detach() zeroes node_ when the routine ends, so a slot since reused by another routine is
  // never touched.
  if (node_ != 0) scheduler_->SetHolder(node_, nullptr);
  node_ = 0;
}

void Routine::Stop() {
  if (node_ != 0) scheduler_->Stop(node_);
}

void Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) const {
  parent.promise().Scheduler().AwaitChild(parent.promise().Node(), child_);
}

// ---- The promise -------------------------------------------------------------------------

void Routine::promise_type::Init(const Object* owner) {
  scheduler_ = &RoutineScheduler::Current();
  owner_ = owner;
}

Routine Routine::promise_type::get_return_object() {
  // The body starts right after this, without suspending, and its first wait already needs the
  // node.
  node_ = scheduler_->Register(std::coroutine_handle<promise_type>::from_promise(*this), owner_);
  return Routine(*scheduler_, node_);
}

void Routine::promise_type::unhandled_exception() {
  // Finish() reads this at the final suspend and ends the whole await chain as cancelled instead
  // of resuming the parent.
  failed_ = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(std::string("[Routine] a routine failed and was ended: ") + e.what());
  } catch (...) {
    Log::Exception("[Routine] a routine failed and was ended");
  }
}

// The returned handle is resumed next: the awaiting parent, or a no-op. This frame stays suspended
// until DestroyEnded().
std::coroutine_handle<> Routine::promise_type::Finish() { return scheduler_->Finish(node_, failed_); }

}  // namespace engine
