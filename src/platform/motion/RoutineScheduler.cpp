// The routine scheduler: the slot table, the frame pass and the ending of await chains.
#include "platform/motion/RoutineScheduler.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Systems.h"
#include "platform/motion/OwnerGone.h"
#include "platform/motion/Routine.h"
#include "platform/motion/detail/RoutineFrames.h"
#include "platform/time/Time.h"

namespace engine {

namespace {
// Frame times are floats; a sum of them may miss a delay by a rounding error.
constexpr double kDelayTolerance = 1e-5;
constexpr size_t kInitialCapacity = 64;
// Free frames of each common size kept from the start (sounds, delayed returns, waits).
constexpr size_t kFramesKeptPerSize = 16;
}  // namespace

RoutineScheduler::RoutineScheduler() : clock_(&Clock::Current()) {
  nodes_.reserve(kInitialCapacity);
  nodes_.emplace_back();  // slot 0 stands for "no routine"
  freeNodes_.reserve(kInitialCapacity);
  ended_.reserve(kInitialCapacity);
  RoutineFrames::Keep(kFramesKeptPerSize);
}

RoutineScheduler::~RoutineScheduler() { EndEverything(); }

RoutineScheduler& RoutineScheduler::Current() { return Systems::Current().Get<RoutineScheduler>(); }

// ---- Slots -------------------------------------------------------------------------------

uint32_t RoutineScheduler::Register(std::coroutine_handle<> frame, const Object* owner) {
  uint32_t index;
  if (freeNodes_.empty()) {
    index = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
  } else {
    index = freeNodes_.back();
    freeNodes_.pop_back();
  }
  Node& n = nodes_[index];
  n.frame = frame;
  n.state = NodeState::RUNNING;
  n.owner.Set(owner);
  n.parent = n.child = 0;
  n.holder = nullptr;
  ++running_;
  return index;
}

void RoutineScheduler::SetHolder(uint32_t node, Routine* holder) {
  SS_ASSERT(nodes_[node].state != NodeState::FREE && nodes_[node].state != NodeState::ENDED,
            "a routine handle points at a routine that has ended");
  nodes_[node].holder = holder;
}

// ---- Waits -------------------------------------------------------------------------------

void RoutineScheduler::BeginWait(uint32_t node, WaitKind kind, float seconds, const CancellationToken& token,
                                 Condition condition, void* state) {
  Node& n = nodes_[node];
  // Stopped while it ran: it stays suspended until its frame is destroyed.
  if (n.state == NodeState::ENDED) return;
  n.state = NodeState::WAITING;
  n.wait = kind;
  n.remaining = static_cast<double>(seconds);
  n.since = clock_->FrameCount();
  n.token = token;
  n.condition = condition;
  n.conditionState = state;
  if (ShouldEnd(node)) EndChain(node);
}

void RoutineScheduler::AwaitChild(uint32_t parent, Routine& child) {
  SS_ASSERT(child.outcome_ != Routine::Outcome::RUNNING || child.scheduler_ == this,
            "a routine can only await routines of its own engine");
  if (nodes_[parent].state == NodeState::ENDED) {
    // The parent was stopped while it ran; what it would have waited for ends with it.
    if (child.IsRunning()) EndChain(child.node_);
    return;
  }
  if (child.IsCancelled()) {
    EndChain(parent);
    return;
  }
  uint32_t c = child.node_;
  SS_ASSERT(c != parent, "a routine cannot await itself");
  SS_ASSERT(nodes_[c].parent == 0, "a routine can be awaited by one routine at a time");
  SS_ASSERT(nodes_[c].state != NodeState::RUNNING, "a routine cannot await one that is running");
  nodes_[parent].state = NodeState::AWAITING;
  nodes_[parent].child = c;
  nodes_[c].parent = parent;
}

std::coroutine_handle<> RoutineScheduler::Finish(uint32_t node, bool failed) {
  if (nodes_[node].state == NodeState::ENDED) return std::noop_coroutine();
  if (failed) {
    EndChain(node);
    return std::noop_coroutine();
  }
  uint32_t parent = nodes_[node].parent;
  if (Routine* holder = nodes_[node].holder) holder->Detach(Routine::Outcome::COMPLETED);
  nodes_[node].holder = nullptr;
  nodes_[node].parent = 0;
  nodes_[node].state = NodeState::ENDED;
  ended_.push_back(node);
  --running_;
  if (parent == 0) return std::noop_coroutine();
  // The awaiting routine carries on at once, in this frame.
  Node& p = nodes_[parent];
  p.child = 0;
  p.state = NodeState::RUNNING;
  return p.frame;
}

void RoutineScheduler::Stop(uint32_t node) {
  if (node != 0 && nodes_[node].state != NodeState::FREE) EndChain(node);
}

// ---- The frame pass ----------------------------------------------------------------------

void RoutineScheduler::RunPhase() {
  DestroyEnded();
  const int64_t frame = clock_->FrameCount();
  const float delta = clock_->DeltaTime();
  const float unscaledDelta = clock_->UnscaledDeltaTime();
  // Index walk: routines resumed here may start others (the table grows) or end others.
  // Waits begun in this frame (including by routines resumed here) are left for the next.
  for (uint32_t i = 1; i < nodes_.size(); ++i) {
    if (nodes_[i].state != NodeState::WAITING || nodes_[i].since == frame) continue;
    if (ShouldEnd(i)) {
      EndChain(i);
      continue;
    }
    if (!WaitIsOver(i, delta, unscaledDelta)) continue;
    // A condition is game code: it may have stopped this very routine, cancelled its token or
    // destroyed its owner.
    if (nodes_[i].state != NodeState::WAITING) continue;
    if (nodes_[i].wait == WaitKind::CONDITION && ShouldEnd(i)) {
      EndChain(i);
      continue;
    }
    Resume(i);
  }
  DestroyEnded();
}

bool RoutineScheduler::ShouldEnd(uint32_t node) const {
  if (nodes_[node].token.IsCancellationRequested()) return true;
  for (uint32_t i = node; i != 0; i = nodes_[i].parent) {
    if (OwnerGone(nodes_[i].owner)) return true;
  }
  return false;
}

bool RoutineScheduler::WaitIsOver(uint32_t node, float delta, float unscaledDelta) {
  Node& n = nodes_[node];
  switch (n.wait) {
    case WaitKind::FRAME: return true;
    case WaitKind::GAME_TIME: n.remaining -= static_cast<double>(delta); return n.remaining <= kDelayTolerance;
    case WaitKind::REAL_TIME: n.remaining -= static_cast<double>(unscaledDelta); return n.remaining <= kDelayTolerance;
    case WaitKind::CONDITION: return n.condition(n.conditionState);
  }
  return true;
}

void RoutineScheduler::Resume(uint32_t node) {
  Node& n = nodes_[node];
  n.state = NodeState::RUNNING;
  n.token = {};
  n.condition = nullptr;
  n.conditionState = nullptr;
  // The table may grow while the routine runs; `n` is not touched after this.
  n.frame.resume();
}

// ---- Ending ------------------------------------------------------------------------------

void RoutineScheduler::EndChain(uint32_t node) {
  uint32_t innermost = node;
  while (nodes_[innermost].child != 0) innermost = nodes_[innermost].child;
  for (uint32_t i = innermost; i != 0;) {
    uint32_t up = nodes_[i].parent;
    End(i);
    i = up;
  }
}

void RoutineScheduler::End(uint32_t node) {
  Node& n = nodes_[node];
  if (n.state == NodeState::ENDED || n.state == NodeState::FREE) return;
  if (n.holder) n.holder->Detach(Routine::Outcome::CANCELLED);
  n.holder = nullptr;
  n.parent = n.child = 0;
  n.state = NodeState::ENDED;
  --running_;
  ended_.push_back(node);
}

void RoutineScheduler::DestroyEnded() {
  // Destructors of the frames' locals are game code: they may end or start routines, which
  // grows both lists while this walks them.
  for (size_t k = 0; k < ended_.size(); ++k) {
    uint32_t index = ended_[k];
    std::coroutine_handle<> frame = nodes_[index].frame;
    Node& n = nodes_[index];
    uint32_t generation = n.generation + 1;
    n = Node();
    n.generation = generation;
    freeNodes_.push_back(index);
    frame.destroy();
  }
  ended_.clear();
}

void RoutineScheduler::EndEverything() {
  // Destroying a frame may start another routine; a few rounds settle it, a routine that
  // keeps starting routines from its destructors is left as a leak rather than a hang.
  constexpr int kRounds = 16;
  for (int round = 0; round < kRounds; ++round) {
    for (uint32_t i = 1; i < nodes_.size(); ++i) {
      NodeState s = nodes_[i].state;
      if (s != NodeState::FREE && s != NodeState::ENDED) EndChain(i);
    }
    if (ended_.empty()) return;
    DestroyEnded();
  }
  Log::Error("[Routine] routines kept starting new routines while the engine shut down");
}

}  // namespace engine
