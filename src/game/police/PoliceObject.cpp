// A police unit: readiness and the shrink back into the pool.
#include "game/police/PoliceObject.h"

#include "game/services/ObjectPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"
#include "platform/motion/Tweens.h"

namespace game {

SS_DEFINE_TYPE(PoliceObject);

void PoliceObject::Fields(engine::FieldVisitor& v) { v("policeType", policeType); }

void PoliceObject::OnEnable() {
  isReady = false;
  tween.Kill();
  readyTimer.Kill();
}

void PoliceObject::OnDisable() {
  tween.Kill();
  readyTimer.Kill();
}

// A plain timer: the hand-driven 0-to-1 count without a progress callback.
void PoliceObject::SetReadyAfter(float seconds) {
  readyTimer.Kill();
  readyTimer =
      engine::Tweens::Count<float>(0.0f, 1.0f, seconds).SetEase(engine::Ease::LINEAR).SetLink(this).OnComplete([this] {
        SetReady();
      });
}

void PoliceObject::AddTweenPool() {
  tween.Kill();
  tween = engine::Tweens::Scale(transform(), engine::Vec3::Zero(), SHRINK_TIME)
              .SetEase(engine::Ease::IN_BACK)
              .OnComplete([this] {
                if (ObjectPool::Instance) ObjectPool::Instance->AddPool(&gameObject());
              });
}

}  // namespace game
