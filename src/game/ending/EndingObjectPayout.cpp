// The money payout at the foot of the score tower: money blocks grow under the runner one tier
// at a time up to the tier of the run's income, the climb slowing down at the end of a long
// one; then the best marker moves up if the old best was passed and the reached tier flashes.
#include "game/dev/RunTrace.h"
#include "game/ending/EndingObject.h"
#include "game/flow/GameManager.h"
#include "game/services/SaveManager.h"
#include "game/services/SoundManager.h"
#include "platform/core/TextFormat.h"
#include "platform/motion/RoutineWait.h"
#include "platform/motion/Tweens.h"
#include "platform/render/ui/Text.h"

#include <algorithm>

namespace game {

namespace {

constexpr float kTitleIncome = 20.0f;
constexpr float kSlowClimbIncome = 200.0f;
// Where the running total floats: in front of the money under the runner's feet, towards the
// camera, where it hides no tier number (over his head it covered the next tier's).
constexpr engine::Vec3 kTotalBelowRunner{0.0f, -4.0f, -8.0f};

engine::Transform* MarkerOf(engine::GameObject* tier) { return tier ? tier->transform().Find("Canvas/Best") : nullptr; }

}  // namespace

void EndingObject::PlayMoneyStack(float time, std::function<void()> onComplete) {
  PlayMoneyStackRoutine(time, std::move(onComplete));
}

engine::Routine EndingObject::PlayMoneyStackRoutine(float time, std::function<void()> onComplete) {
  GameManager* game = GameManager::Instance;
  const int score = static_cast<int>(game ? game->GetStageIncome() : 0.0f);
  const int unit = std::max(stackUnit, 1);
  const int tiers = static_cast<int>(std::min(stackObj.size(), moneyObj.size()));
  // An income beyond the tower's top climbs the whole tower, paced and pitched as a climb that
  // ends on the top tier; the running total still shows the whole income at the top.
  const int stackCount = std::max(std::min(score / unit + 1, tiers), 1);
  const int reached = stackCount - 1;
  const float unitF = static_cast<float>(unit);
  if (kTitleIncome / unitF >= static_cast<float>(stackCount)) time *= 0.5f;
  Climb& climb = climb_;
  climb.stackCount = stackCount;
  climb.step = time / static_cast<float>(stackCount);
  if (SaveManager::Instance) SaveManager::Instance->SetBestScore(score);
  climb.previousTop = GetMoneyFirstPos();
  RunTrace::Write("stack", {{"score", score}, {"tiers", score / unit + 1}, {"reached", reached}});
  ShowClimbTotal(0, climb.previousTop);
  const bool slowEnd = kSlowClimbIncome / unitF <= static_cast<float>(stackCount);
  for (int i = 1; i <= reached; ++i) {
    float duration = climb.step;
    if (slowEnd && i > stackCount - 4) {
      duration = climb.step * 4.0f;
    } else if (slowEnd && i > stackCount - 10) {
      duration = climb.step * 3.0f;
    }
    climb.grown = engine::CancellationSource();
    climb.current = i;
    StartStep(climb, i, duration);
    co_await engine::WaitUntilCancelled(climb.grown.Token());
  }
  ShowClimbTotal(score, climb.previousTop);
  FinishClimb(reached);
  if (onComplete) onComplete();
}

// The big number over the runner's head: the money of the tier it stands on, the whole income
// once it has arrived.
void EndingObject::ShowClimbTotal(int value, engine::Vec3 runnerFeet) {
  engine::Text* total = stackTotalText.Get();
  if (!total) return;
  total->gameObject().SetActive(true);
  engine::FormatInto(total->text, "${0}", {value});
  FollowClimbTotal(runnerFeet);
}

void EndingObject::FollowClimbTotal(engine::Vec3 runnerFeet) {
  if (engine::Text* total = stackTotalText.Get()) {
    total->transform().SetPosition(runnerFeet + transform().GetRotation() * kTotalBelowRunner);
  }
}

void EndingObject::StartStep(Climb& climb, int tier, float duration) {
  engine::GameObject* tierObject = Tier(tier);
  bool titled = FindTitlePair(tier) != nullptr;
  if (tierObject && !titled) {
    engine::Tweens::Scale(tierObject->transform(), engine::Vec3{1.2f, 1.0f, 1.0f}, 0.15f)
        .SetEase(engine::Ease::IN_OUT_SINE)
        .SetLoops(2, engine::LoopType::YOYO)
        .SetLink(tierObject);
  }
  if (tier == bestIndex && !titled) SetBestMarker(tierObject, false);
  climb.growTween.Kill();
  if (SoundManager::Instance) {
    float pitch = 0.5f + 0.5f * static_cast<float>(tier) / static_cast<float>(climb.stackCount);
    SoundManager::Instance->PlaySFX("STACK", 1.2f, pitch);
  }
  engine::GameObject* block = MoneyBlock(tier);
  engine::MeshRenderer* render = block ? block->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
  PlayerUnit* player = GameManager::Instance ? GameManager::Instance->GetPlayerUnit() : nullptr;
  if (player) player->transform().SetPosition(climb.previousTop);
  if (!block || !render) {
    climb.grown.Cancel();
    return;
  }
  block->SetActive(true);
  engine::Vec3 nextTop = render->GetBounds().center + engine::Vec3{0.0f, moneySize.y * 0.5f, 0.0f};
  engine::Transform& grow = block->transform();
  engine::Vec3 fullScale = grow.GetLocalScale();
  grow.SetLocalScale(engine::Vec3::Zero());
  engine::Ref<engine::MeshRenderer> renderRef(render);
  engine::Ref<PlayerUnit> unit(player);
  engine::Ref<EndingObject> self(this);
  ShowClimbTotal(tier * stackUnit, climb.previousTop);
  // The step's tween lives in the tween pool (no heap); it may still complete while the stage
  // is going away, so it reaches the climb only through its owner, and ends only its own step.
  climb.growTween =
      engine::Tweens::To<float>([] { return 0.0f; },
                                [renderRef, unit, self, fullScale](float e) {
                                  engine::MeshRenderer* r = renderRef.Get();
                                  if (!r) return;
                                  r->transform().SetLocalScale(fullScale * e);
                                  engine::Bounds b = r->GetBounds();
                                  if (unit)
                                    unit->transform().SetPosition(b.center + engine::Vec3{0.0f, b.Extents().y, 0.0f});
                                  if (self) self->FollowClimbTotal(b.center + engine::Vec3{0.0f, b.Extents().y, 0.0f});
                                },
                                1.0f, duration)
          .OnComplete([self, tier] {
            if (self && self->climb_.current == tier) self->climb_.grown.Cancel();
          })
          .SetEase(engine::Ease::LINEAR)
          .SetLink(block);
  climb.previousTop = nextTop;
}

void EndingObject::FinishClimb(int reachedTier) {
  const TitlePair* pair = FindTitlePair(reachedTier);
  if (bestIndex < reachedTier && !pair) {
    SetBestMarker(Tier(reachedTier), true);
    if (engine::Transform* marker = MarkerOf(Tier(reachedTier))) {
      engine::Tweens::PunchScale(*marker, engine::Vec3{0.2f, 0.2f, 0.2f}, 0.5f, 7, 1.0f).SetLink(marker);
    }
  }
  if (pair) {
    FlashTier(pair->Bottom);
    FlashTier(pair->Top);
  } else {
    FlashTier(reachedTier);
  }
}

// Each tier flashes on its own copy of the material, so tiers sharing it stay still.
void EndingObject::FlashTier(int tier) {
  engine::GameObject* object = Tier(tier);
  engine::MeshRenderer* render = object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!render) return;
  engine::Material* material = render->GetMaterial();
  engine::Tweens::Fade(*material, "_SolidColor", 0.5f, 0.75f).SetLoops(-1, engine::LoopType::YOYO).SetLink(object);
}

}  // namespace game
