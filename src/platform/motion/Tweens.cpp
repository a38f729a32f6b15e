// Transform and material tween factories.
#include "platform/motion/Tweens.h"

#include "platform/core/Transform.h"
#include "platform/render/Material.h"

#include <string>

namespace engine {

namespace {
// Builds transform and material tweens by taking a slot from the manager and filling its record
// with a kind, a target and an end value. No start value is read here; that waits until the tween
// starts. Moves, scales, turns, punches and jumps all go through TransformTween, and the last two
// then add a count and a power to the same record. The material fade uses the getter/setter Fade
// instead.
TweenValue OfQuat(Quat q) { return {{q.x, q.y, q.z, q.w}}; }
}  // namespace

// What `to` holds depends on `kind`: a position, a scale, Euler degrees, quaternion components or
// a punch strength. The applier reads it back by the same kind, so the two must agree.
Tween Tweens::TransformTween(TweenKind kind, Transform& target, TweenValue to, float duration) {
  TweenManager& m = TweenManager::Current();
  Tween tween = m.Create(kind, duration);
  TweenRecord& r = *m.Resolve(tween);
  r.target.Set(&target);
  r.to = to;
  return tween;
}

Tween Tweens::Move(Transform& target, Vec3 position, float duration) {
  return TransformTween(TweenKind::POSITION, target, TweenValue::Of(position), duration);
}

Tween Tweens::LocalMove(Transform& target, Vec3 localPosition, float duration) {
  return TransformTween(TweenKind::LOCAL_POSITION, target, TweenValue::Of(localPosition), duration);
}

Tween Tweens::Scale(Transform& target, Vec3 localScale, float duration) {
  return TransformTween(TweenKind::LOCAL_SCALE, target, TweenValue::Of(localScale), duration);
}

Tween Tweens::Scale(Transform& target, float uniformScale, float duration) {
  return Scale(target, Vec3::One() * uniformScale, duration);
}

// The end rotation is stored at unit length, ready for the spherical interpolation done at each
// step.
Tween Tweens::Rotate(Transform& target, Quat rotation, float duration) {
  return TransformTween(TweenKind::ROTATION, target, OfQuat(Normalize(rotation)), duration);
}

Tween Tweens::LocalRotate(Transform& target, Quat localRotation, float duration) {
  return TransformTween(TweenKind::LOCAL_ROTATION, target, OfQuat(Normalize(localRotation)), duration);
}

Tween Tweens::Rotate(Transform& target, Vec3 eulerDegrees, float duration, RotateMode mode) {
  // As a quaternion, a turn of 360 degrees is the same as no turn, so FAST cannot make one. The
  // other mode keeps the raw angles: with a linear curve, 0 to 360 passes 180 halfway.
  if (mode == RotateMode::FAST) return Rotate(target, Quat::Euler(eulerDegrees), duration);
  return TransformTween(TweenKind::EULER_ANGLES, target, TweenValue::Of(eulerDegrees), duration);
}

Tween Tweens::LocalRotate(Transform& target, Vec3 localEulerDegrees, float duration, RotateMode mode) {
  if (mode == RotateMode::FAST) return LocalRotate(target, Quat::Euler(localEulerDegrees), duration);
  return LocalEulerAngles(target, localEulerDegrees, duration);
}

Tween Tweens::LocalEulerAngles(Transform& target, Vec3 localEulerDegrees, float duration) {
  return TransformTween(TweenKind::LOCAL_EULER_ANGLES, target, TweenValue::Of(localEulerDegrees), duration);
}

// For a punch, `to` is the largest offset from the start and not a place to end at; `count` and
// `power` carry the half-swings and the elasticity.
Tween Tweens::PunchTween(TweenKind kind, Transform& target, Vec3 strength, float duration, int vibrato,
                         float elasticity) {
  Tween tween = TransformTween(kind, target, TweenValue::Of(strength), duration);
  TweenRecord& r = *TweenManager::Current().Resolve(tween);
  r.count = vibrato;
  r.power = elasticity;
  return tween;
}

Tween Tweens::PunchPosition(Transform& target, Vec3 strength, float duration, int vibrato, float elasticity) {
  return PunchTween(TweenKind::PUNCH_LOCAL_POSITION, target, strength, duration, vibrato, elasticity);
}

Tween Tweens::PunchScale(Transform& target, Vec3 strength, float duration, int vibrato, float elasticity) {
  return PunchTween(TweenKind::PUNCH_LOCAL_SCALE, target, strength, duration, vibrato, elasticity);
}

Tween Tweens::PunchRotation(Transform& target, Vec3 strength, float duration, int vibrato, float elasticity) {
  return PunchTween(TweenKind::PUNCH_LOCAL_ROTATION, target, strength, duration, vibrato, elasticity);
}

// Here `power` is the hop height and `count` the number of hops, while `to` is the landing point.
Tween Tweens::Jump(Transform& target, Vec3 position, float jumpPower, int jumps, float duration) {
  Tween tween = TransformTween(TweenKind::JUMP, target, TweenValue::Of(position), duration);
  TweenRecord& r = *TweenManager::Current().Resolve(tween);
  r.power = jumpPower;
  r.count = jumps;
  return tween;
}

Tween Tweens::Fade(Material& material, std::string_view property, float alpha, float duration) {
  Material* m = &material;
  // The link ends the tween once the material is gone, so the pointer is never read after that.
  return Fade([m, name = std::string(property)] { return m->GetColor(name); },
              [m, name = std::string(property)](Color c) { m->SetColor(name, c); }, alpha, duration)
      .SetLink(m);
}

}  // namespace engine
