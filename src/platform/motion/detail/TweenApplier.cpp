// Start values and per-step writes, one case per tween kind.
#include "platform/motion/detail/TweenApplier.h"

#include "platform/core/Transform.h"
#include "platform/motion/TweenShapes.h"

namespace engine {

namespace {

// Reads the start value of a tween and writes its value at a given fraction of a loop, with the
// kind choosing which property is used. Capture comes before Apply: it fills `from` where the kind
// reads one, makes a relative `to` absolute and keeps the start rotation of a rotation punch.
// Apply eases the fraction, then writes to the transform or through the setter. Both return false
// when a transform kind no longer has its target.
Transform* TargetTransform(const TweenRecord& record) { return static_cast<Transform*>(record.target.GetObject()); }

TweenValue OfQuat(Quat q) { return {{q.x, q.y, q.z, q.w}}; }
Quat AsQuat(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }

// Kinds whose start and end can be added component by component. Quaternions do not combine that
// way and a punch strength is already an offset, so `relative` has no effect on them.
bool IsRelativeKind(TweenKind kind) {
  switch (kind) {
    case TweenKind::POSITION:
    case TweenKind::LOCAL_POSITION:
    case TweenKind::LOCAL_SCALE:
    case TweenKind::EULER_ANGLES:
    case TweenKind::LOCAL_EULER_ANGLES:
    case TweenKind::JUMP:
    case TweenKind::VALUE:
    case TweenKind::ALPHA:
    case TweenKind::COUNT: return true;
    default: return false;
  }
}

bool CaptureTransform(TweenRecord& r, TweenActions& a) {
  Transform* t = TargetTransform(r);
  if (t == nullptr) return false;
  switch (r.kind) {
    case TweenKind::POSITION:
    case TweenKind::JUMP: r.from = TweenValue::Of(t->GetPosition()); break;
    case TweenKind::LOCAL_POSITION:
    case TweenKind::PUNCH_LOCAL_POSITION: r.from = TweenValue::Of(t->GetLocalPosition()); break;
    case TweenKind::LOCAL_SCALE:
    case TweenKind::PUNCH_LOCAL_SCALE: r.from = TweenValue::Of(t->GetLocalScale()); break;
    case TweenKind::ROTATION: r.from = OfQuat(t->GetRotation()); break;
    case TweenKind::LOCAL_ROTATION: r.from = OfQuat(t->GetLocalRotation()); break;
    case TweenKind::EULER_ANGLES: r.from = TweenValue::Of(t->GetEulerAngles()); break;
    case TweenKind::LOCAL_EULER_ANGLES: r.from = TweenValue::Of(t->GetLocalEulerAngles()); break;
    case TweenKind::PUNCH_LOCAL_ROTATION:
      r.from = TweenValue::Of(t->GetLocalEulerAngles());
      a.origin = OfQuat(t->GetLocalRotation());
      break;
    default: break;
  }
  return true;
}

}  // namespace

bool TweenApplier::Capture(TweenRecord& r, TweenActions& a) {
  switch (r.kind) {
    case TweenKind::CALLBACK:
    case TweenKind::SEQUENCE: return true;
    case TweenKind::VALUE:
      if (a.getter) r.from = a.getter();
      break;
    case TweenKind::ALPHA:
      // Alpha moves from the fourth component to the first, where the factory put the end alpha.
      if (a.getter) r.from = TweenValue::Of(a.getter().v[3]);
      break;
    // The factory has already set the start of a count.
    case TweenKind::COUNT: break;
    default:
      if (!CaptureTransform(r, a)) return false;
      break;
  }
  // This must follow the capture: a start of 3 and a relative 2 give an end of 5. It overwrites
  // `to`, so capturing again would add the start a second time.
  if (r.relative && IsRelativeKind(r.kind)) r.to = r.from + r.to;
  return true;
}

bool TweenApplier::Apply(TweenRecord& r, TweenActions& a, float fraction) {
  if (IsTransformKind(r.kind)) {
    Transform* t = TargetTransform(r);
    if (t == nullptr) return false;
    ApplyTo(*t, r, a, fraction);
    return true;
  }
  float eased = EaseValue(r.ease, fraction);
  switch (r.kind) {
    case TweenKind::VALUE:
    case TweenKind::COUNT:
      if (a.setter) a.setter(LerpUnclamped(r.from, r.to, eased));
      return true;
    case TweenKind::ALPHA: {
      // Both callables are needed, because the setter takes a whole colour and the other channels
      // have to come from the getter.
      if (!a.getter || !a.setter) return true;
      TweenValue colour = a.getter();
      colour.v[3] = LerpUnclamped(r.from.v[0], r.to.v[0], eased);
      a.setter(colour);
      return true;
    }
    default: return true;
  }
}

void TweenApplier::ApplyTo(Transform& t, TweenRecord& r, const TweenActions& a, float fraction) {
  float eased = EaseValue(r.ease, fraction);
  switch (r.kind) {
    case TweenKind::PUNCH_LOCAL_POSITION:
    case TweenKind::PUNCH_LOCAL_SCALE:
    case TweenKind::PUNCH_LOCAL_ROTATION: ApplyPunch(t, r, a, eased); break;
    default: ApplyTransform(t, r, eased); break;
  }
}

void TweenApplier::ApplyTransform(Transform& t, const TweenRecord& r, float eased) {
  // Rotation kinds ignore this and interpolate their quaternions instead; Euler kinds use it, so
  // each angle runs straight.
  Vec3 line = LerpUnclamped(r.from.AsVec3(), r.to.AsVec3(), eased);
  switch (r.kind) {
    case TweenKind::POSITION: t.SetPosition(line); break;
    case TweenKind::LOCAL_POSITION: t.SetLocalPosition(line); break;
    case TweenKind::LOCAL_SCALE: t.SetLocalScale(line); break;
    case TweenKind::ROTATION: t.SetRotation(SlerpUnclamped(AsQuat(r.from), AsQuat(r.to), eased)); break;
    case TweenKind::LOCAL_ROTATION: t.SetLocalRotation(SlerpUnclamped(AsQuat(r.from), AsQuat(r.to), eased)); break;
    case TweenKind::EULER_ANGLES: t.SetEulerAngles(line); break;
    case TweenKind::LOCAL_EULER_ANGLES: t.SetLocalEulerAngles(line); break;
    // With power 2 and 2 jumps, eased 0.25 is the middle of the first hop, 2 above the line. A
    // curve that overshoots carries the line past the end, but the hop stays at 0 there.
    case TweenKind::JUMP: t.SetPosition(line + Vec3::Up() * (r.power * JumpHop(eased, r.count))); break;
    default: break;
  }
}

// A strength of 10 with shape -0.5 lands 5 below the start value. Eased progress at or outside 0
// and 1 gives shape 0, which is the start value itself.
void TweenApplier::ApplyPunch(Transform& t, const TweenRecord& r, const TweenActions& a, float eased) {
  float shape = PunchShape(eased, r.count, r.power);
  Vec3 value = r.from.AsVec3() + r.to.AsVec3() * shape;
  switch (r.kind) {
    case TweenKind::PUNCH_LOCAL_POSITION: t.SetLocalPosition(value); break;
    case TweenKind::PUNCH_LOCAL_SCALE: t.SetLocalScale(value); break;
    case TweenKind::PUNCH_LOCAL_ROTATION:
      // At rest the exact start rotation comes back, not its Euler round trip.
      if (shape == 0.0f) {
        // With elasticity 0 this also runs during every backward swing, as the shape is 0 there
        // too.
        t.SetLocalRotation(AsQuat(a.origin));
      } else {
        t.SetLocalEulerAngles(value);
      }
      break;
    default: break;
  }
}

}  // namespace engine
