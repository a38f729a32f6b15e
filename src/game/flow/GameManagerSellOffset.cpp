// The police formation's side offset at left-side sell areas: while the runner stands inside a
// left area's police bounds the cars and helicopters slide left by the box's width (measured in
// the area's own axes), and back to their lanes when it leaves, each time over half a second.
#include "game/flow/GameManager.h"
#include "platform/motion/Tweens.h"

namespace game {

void GameManager::UpdateSellAreaOffset() {
  const PlayerUnit* player = playerObject.Get();
  if (!player) return;
  bool wasInside = isSellArea;
  isSellArea = false;
  float width = 0.0f;
  engine::Vec3 runner = player->transform().GetPosition();
  // The first area in the stage's hierarchy order that holds the runner gives the width.
  for (const auto& ref : stageLeftSellArea) {
    const StreetSellArea* area = ref.Get();
    if (!area) continue;
    engine::Bounds bounds = area->GetPoliceBounds();
    if (!bounds.Contains(runner)) continue;
    width = (engine::Inverse(area->transform().GetRotation()) * bounds.size).x;
    isSellArea = true;
    break;
  }
  // A running slide goes on undisturbed while nothing changes; a change reverses it from
  // wherever it is.
  if (isSellArea == wasInside) return;
  sellOffsetTween.Kill();
  engine::Vec3 target = isSellArea ? engine::Vec3::Left() * width : engine::Vec3::Zero();
  sellOffsetTween = engine::Tweens::To<engine::Vec3>([this] { return sellOffset; },
                                                     [this](engine::Vec3 v) { sellOffset = v; }, target, 0.5f)
                        .SetEase(engine::Ease::LINEAR)
                        .SetLink(this);
}

}  // namespace game
