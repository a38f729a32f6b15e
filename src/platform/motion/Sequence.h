// A handle to a sequence: tweens and callbacks laid out on one timeline and played as one
// tween. Build it right away (it takes nothing more once it plays), e.g.
//   Sequence s = Sequence::Create();
//   s.Append(Tweens::LocalMove(t, up, 0.3f)).Join(Tweens::Scale(t, 1.1f, 0.3f)).AppendInterval(0.2f);
//   s.SetLoops(kEndlessLoops);
// Append places at the current end, Join where the last thing added began (a tween, a callback
// or a pause), Insert at a time. A placed tween's own delay shifts it further; it plays once it
// is reached and takes its start values then. Sequences do not nest.
#pragma once

#include "platform/motion/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;
  // A new, empty sequence; it plays from the tween pass of this frame.
  static Sequence Create();

  Sequence& Append(Tween tween);
  Sequence& Join(Tween tween);
  Sequence& Insert(float atSeconds, Tween tween);
  // A pause at the end.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(TweenFunction<void()> callback);
  Sequence& InsertCallback(float atSeconds, TweenFunction<void()> callback);

  Sequence& Append(const Sequence&) = delete;
  Sequence& Join(const Sequence&) = delete;
  Sequence& Insert(float, const Sequence&) = delete;

  // The tween options that apply to a whole sequence, chaining as a Sequence.
  Sequence& SetDelay(float seconds);
  Sequence& SetLoops(int loops, LoopType type = LoopType::RESTART);
  Sequence& SetUpdate(TweenClock clock);
  Sequence& SetLink(const Object* owner);
  Sequence& OnComplete(TweenFunction<void()> action);

 private:
  explicit Sequence(Tween handle) : Tween(handle) {}
  // The current end and the start of the last placed tween.
  float End() const;
  float LastInsert() const;
  void SetLastInsert(float at) const;
};

}  // namespace engine
