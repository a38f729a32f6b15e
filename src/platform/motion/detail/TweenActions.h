// The callables of a tween slot, its place in a sequence, and what else is seldom read, kept
// apart from its per-frame fields. Sequences link their tweens through these records, so
// building one never allocates.
#pragma once

#include "platform/motion/TweenFunction.h"
#include "platform/motion/TweenValue.h"

#include <cstdint>

namespace engine {

struct TweenActions {
  TweenFunction<TweenValue()> getter;
  TweenFunction<void(const TweenValue&)> setter;
  // The completion action; for a CALLBACK slot, the callback itself.
  TweenFunction<void()> onComplete;

  // A slot placed in a sequence: where it was put (`at`), where it plays (laid out when the
  // sequence starts: its own delay shifts it), and its neighbours there (slot + 1, 0: none).
  float at = 0.0f;
  float start = 0.0f;
  float end = 0.0f;
  uint32_t prev = 0;
  uint32_t next = 0;

  // A sequence: its first and last placed slot (slot + 1), and while it is being built where
  // the next Append and Join go.
  uint32_t first = 0;
  uint32_t last = 0;
  float buildEnd = 0.0f;
  float lastInsert = 0.0f;

  // Punch of a rotation: the exact start rotation, given back at rest.
  TweenValue origin;

  void Reset() {
    getter.Reset();
    setter.Reset();
    onComplete.Reset();
    at = start = end = buildEnd = lastInsert = 0.0f;
    prev = next = first = last = 0;
  }
};

}  // namespace engine
