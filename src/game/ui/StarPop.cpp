// Star pop-ins and their sparkles.
#include "game/ui/StarPop.h"

#include "game/services/ObjectPool.h"
#include "game/ui/GameCanvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/motion/Tweens.h"
#include "platform/render/ParticleSystem.h"

namespace game {

// Brings star images from a hidden, gathered state to their places in a row. ResetStars has to run
// before PopStar, which sets no starting position or scale of its own and animates from whatever
// it finds. PopStarSparkle is separate, so the caller decides when it plays.
void ResetStars(std::vector<engine::Ref<engine::Image>>& images, std::vector<engine::Sequence>& pops) {
  for (size_t i = 0; i < images.size(); ++i) {
    // Killed before the transform is reset, or a running tween would write over the reset values.
    if (i < pops.size()) pops[i].Kill();
    engine::Image* image = images[i].Get();
    if (!image) continue;
    image->gameObject().SetActive(false);
    engine::Transform& t = image->transform();
    t.SetLocalScale(engine::Vec3::Zero());
    t.SetLocalRotation(engine::Quat::Identity());
    t.SetLocalPosition(engine::Vec3::Zero());
  }
}

engine::Sequence PopStar(engine::Image& image, engine::Vec3 place, float pause) {
  engine::Transform& t = image.transform();
  engine::Ref<engine::Image> star(&image);
  engine::Sequence seq = engine::Sequence::Create();
  // The move, growth and wobble run together after the wait: with a pause of 0.2 s the star shows
  // at 0.2 s and rests at 0.4 s.
  seq.AppendInterval(pause)
      .AppendCallback([star] {
        if (engine::Image* s = star.Get()) s->gameObject().SetActive(true);
      })
      .Append(engine::Tweens::LocalMove(t, place, 0.2f).SetEase(engine::Ease::OUT_CIRC))
      .Join(engine::Tweens::Scale(t, engine::Vec3::One(), 0.2f).SetEase(engine::Ease::OUT_CIRC))
      .Join(engine::Tweens::PunchRotation(t, {0.0f, 0.0f, 45.0f}, 0.2f, 10, 1.0f).SetEase(engine::Ease::OUT_CIRC));
  return seq;
}

void PopStarSparkle(engine::Transform* parent, engine::Vec3 localPosition) {
  ObjectPool* pool = ObjectPool::Instance;
  engine::GameObject* sparkle = pool ? pool->GetPool(GameCanvas::STAR_PATH, parent) : nullptr;
  if (!sparkle) return;
  sparkle->transform().SetLocalPosition(localPosition);
  const auto* effect = sparkle->GetComponent<engine::ParticleSystem>();
  // Given back right away with the effect's length as the delay, or zero when there is no particle
  // system.
  pool->AddPool(sparkle, effect ? effect->GetDuration() : 0.0f);
}

}  // namespace game
