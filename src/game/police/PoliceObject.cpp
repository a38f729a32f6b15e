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
}

void PoliceObject::OnDisable() { tween.Kill(); }

void PoliceObject::AddTweenPool() {
  tween.Kill();
  tween = engine::Tweens::Scale(transform(), engine::Vec3::Zero(), SHRINK_TIME)
              .SetEase(engine::Ease::IN_BACK)
              .OnComplete([this] {
                if (ObjectPool::Instance) ObjectPool::Instance->AddPool(&gameObject());
              });
}

}  // namespace game
