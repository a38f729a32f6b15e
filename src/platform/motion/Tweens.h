// Making tweens. Every factory starts a tween from the target's value at the moment it starts
// (after its delay, or when its sequence reaches it) to the given end over `duration` seconds,
// with the default curve unless SetEase names another. Scale tweens change the local scale.
//
// Getter/setter tweens drive any float, int, 3D vector or colour, e.g. the colour of a screen
// graphic:  Tweens::Fade([g] { return g->color; }, [g](Color c) { g->color = c; }, 0, 0.3f).SetLink(g);
// Their callables live inside the pooled slot (see TweenFunction: at most 64 bytes each).
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/motion/Tween.h"
#include "platform/motion/TweenManager.h"

#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class Material;
class Transform;

class Tweens {
 public:
  static Tween Move(Transform& target, Vec3 position, float duration);
  static Tween LocalMove(Transform& target, Vec3 localPosition, float duration);
  static Tween Scale(Transform& target, Vec3 localScale, float duration);
  static Tween Scale(Transform& target, float uniformScale, float duration);

  // Shortest way to a rotation.
  static Tween Rotate(Transform& target, Quat rotation, float duration);
  static Tween LocalRotate(Transform& target, Quat localRotation, float duration);
  // To Euler angles, the shortest way (FAST) or each angle straight (FAST_BEYOND_360, so
  // (0, 0, 360) makes a full turn).
  static Tween Rotate(Transform& target, Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::FAST);
  static Tween LocalRotate(Transform& target, Vec3 localEulerDegrees, float duration,
                           RotateMode mode = RotateMode::FAST);
  // Each local Euler angle straight from its current value to its target.
  static Tween LocalEulerAngles(Transform& target, Vec3 localEulerDegrees, float duration);

  // A decaying swing about the start value by up to `strength`, ending exactly at the start:
  // `vibrato` half-swings; `elasticity` 0..1 how far it swings back past the start.
  static Tween PunchPosition(Transform& target, Vec3 strength, float duration, int vibrato = 10,
                             float elasticity = 1.0f);
  static Tween PunchScale(Transform& target, Vec3 strength, float duration, int vibrato = 10, float elasticity = 1.0f);
  // Degrees, on the local Euler angles.
  static Tween PunchRotation(Transform& target, Vec3 strength, float duration, int vibrato = 10,
                             float elasticity = 1.0f);

  // To a world position along the straight line, with `jumps` hops on top, each peaking
  // `jumpPower` above the line.
  static Tween Jump(Transform& target, Vec3 position, float jumpPower, int jumps, float duration);

  // Any value through a getter (read once, at the start) and a setter (every step).
  template <class T, class Getter, class Setter>
  requires std::invocable<Getter&> && std::invocable<Setter&, T>
  static Tween To(Getter getter, Setter setter, T end, float duration);

  // The alpha of a colour to `alpha`; each step reads the colour and writes it back with the
  // new alpha, so its other channels stay whatever they are.
  template <class Getter, class Setter>
  requires std::invocable<Getter&> && std::invocable<Setter&, Color>
  static Tween Fade(Getter getter, Setter setter, float alpha, float duration);

  // The alpha of the material's colour `property` (such as "_SolidColor") to `alpha`, the
  // other channels left as they are; tied to the material. Property names up to 15 characters
  // are kept without touching the heap.
  static Tween Fade(Material& material, std::string_view property, float alpha, float duration);

  // A count from `from` to `to` (ints land on whole numbers), reported every step to
  // `onValue` (may be none: a plain timer).
  template <class T, class OnValue = std::nullptr_t>
  requires(std::is_same_v<T, int> || std::is_same_v<T, float>) static Tween
      Count(T from, T to, float duration, OnValue onValue = nullptr);

 private:
  static Tween TransformTween(TweenKind kind, Transform& target, TweenValue to, float duration);
  static Tween PunchTween(TweenKind kind, Transform& target, Vec3 strength, float duration, int vibrato,
                          float elasticity);
  template <class T, class Setter>
  static void SetSetter(TweenActions& actions, Setter setter);
};

template <class T, class Setter>
void Tweens::SetSetter(TweenActions& actions, Setter setter) {
  if constexpr (std::is_same_v<Setter, std::nullptr_t>) {
    return;
  } else {
    if (detail::IsEmptyCallable(setter)) return;
    actions.setter = [set = std::move(setter)](const TweenValue& v) mutable { set(v.As<T>()); };
  }
}

template <class T, class Getter, class Setter>
requires std::invocable<Getter&> && std::invocable<Setter&, T> Tween Tweens::To(Getter getter, Setter setter, T end,
                                                                                float duration) {
  TweenManager& m = TweenManager::Current();
  Tween tween = m.Create(TweenKind::VALUE, duration);
  TweenActions& a = *m.ActionsOf(tween);
  m.Resolve(tween)->to = TweenValue::Of(end);
  if (!detail::IsEmptyCallable(getter)) {
    a.getter = [get = std::move(getter)]() mutable { return TweenValue::Of(static_cast<T>(get())); };
  }
  SetSetter<T>(a, std::move(setter));
  return tween;
}

template <class Getter, class Setter>
requires std::invocable<Getter&> && std::invocable<Setter&, Color> Tween Tweens::Fade(Getter getter, Setter setter,
                                                                                      float alpha, float duration) {
  TweenManager& m = TweenManager::Current();
  Tween tween = m.Create(TweenKind::ALPHA, duration);
  TweenActions& a = *m.ActionsOf(tween);
  m.Resolve(tween)->to = TweenValue::Of(alpha);
  if (!detail::IsEmptyCallable(getter)) {
    a.getter = [get = std::move(getter)]() mutable { return TweenValue::Of(static_cast<Color>(get())); };
  }
  SetSetter<Color>(a, std::move(setter));
  return tween;
}

template <class T, class OnValue>
requires(std::is_same_v<T, int> || std::is_same_v<T, float>) Tween Tweens::Count(T from, T to, float duration,
                                                                                 OnValue onValue) {
  TweenManager& m = TweenManager::Current();
  Tween tween = m.Create(TweenKind::COUNT, duration);
  TweenRecord& r = *m.Resolve(tween);
  r.from = TweenValue::Of(from);
  r.to = TweenValue::Of(to);
  SetSetter<T>(*m.ActionsOf(tween), std::move(onValue));
  return tween;
}

}  // namespace engine
