// A handle to a running tween: copyable, two integers. It reads as not active once its tween
// has ended (finished, killed, or its target destroyed), even after the pooled slot went to
// another tween; every operation on such a handle does nothing. Options are set right after
// making the tween (they chain): Tweens::LocalMove(t, p, 0.3f).SetEase(Ease::OUT_CIRC).
#pragma once

#include "platform/motion/Ease.h"
#include "platform/motion/TweenFunction.h"
#include "platform/motion/TweenOptions.h"

#include <cstdint>

namespace engine {

class Object;

class Tween {
 public:
  Tween() = default;

  // Not yet ended: playing, waiting out its delay, paused, or inside a live sequence.
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  // Ends the tween now. With `complete`, it first jumps to its end value and calls its
  // completion action (an endless tween ends at the end of the loop it is in).
  void Kill(bool complete = false);
  void Pause();
  void Play();

  Tween& SetEase(Ease ease);
  // Seconds to wait before starting; inside a sequence it shifts the tween's place.
  Tween& SetDelay(float seconds);
  // Number of plays (kEndlessLoops for ever); YOYO plays every other one backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::RESTART);
  Tween& SetUpdate(TweenClock clock);
  // The end value counts from the start value (moves, scales, Euler angles, values).
  Tween& SetRelative(bool relative = true);
  // Ties the tween's life to `owner`: once it is destroyed, or its scene object is marked for
  // destruction, the tween ends quietly (see OwnerGone.h). Tweens of a transform are tied to
  // it already.
  Tween& SetLink(const Object* owner);
  // A muted tween of a transform keeps its time but writes nothing until its last step (its
  // end value is always written); unmuted again, it writes where it stands at its next step,
  // just as if it had written all along. For motion that nobody can see or touch for a while.
  // Ignored by other kinds.
  Tween& SetMuted(bool muted = true);
  // Called once when the tween ends by itself or by Kill(true); replaces an earlier action.
  Tween& OnComplete(TweenFunction<void()> action);

  bool operator==(const Tween&) const = default;

 protected:
  friend class TweenManager;
  Tween(uint32_t slotPlusOne, uint32_t generation) : slot_(slotPlusOne), generation_(generation) {}

  uint32_t slot_ = 0;  // 0: no tween
  uint32_t generation_ = 0;
};

}  // namespace engine
