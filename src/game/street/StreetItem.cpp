// The pickup: idle motion, use, the jump arc and the bonus line tools.
#include "game/street/StreetItem.h"

#include "game/flow/GameManager.h"
#include "game/services/Util.h"
#include "game/street/EffectBurst.h"
#include "platform/core/TextFormat.h"
#include "platform/data/FieldVisitor.h"
#include "platform/engine/Engine.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Guides.h"

namespace game {

SS_DEFINE_TYPE(StreetItem);
SS_BIND_METHOD(StreetItem, OnValidate);
SS_BIND_METHOD(StreetItem, JumpBonusObjectGenerate);
SS_BIND_METHOD(StreetItem, OnDrawGizmos);

namespace {

constexpr const char* kPickupEffect = "Prefabs/Effect/Pickup";
constexpr const char* kBoostEffect = "Prefabs/Effect/Boost";
constexpr const char* kJumpBonus = "Prefabs/Jump Bonus";

}  // namespace

void StreetItem::Fields(engine::FieldVisitor& v) {
  StreetObject::Fields(v);
  v("itemType", itemType);
  v("jumpAnim", jumpAnim);
  v("jumpHeight", jumpHeight);
  v("jumpDuration", jumpDuration);
  v("jumpBonusX", jumpBonusX);
  v("jumpBonusMatchStar", jumpBonusMatchStar);
  v("jumpBonusStuff", jumpBonusStuff);
}

float StreetItem::GetSpeed() const { return static_cast<float>(jumpBonusMatchStar) * 12.0f + 60.0f; }

// A magnet bobs 2 units up and down for ever, measured from where it stands under its parent.
void StreetItem::OnStart() {
  if (itemType != StreetItemType::MAGNET) return;
  engine::Transform& t = transform();
  idleTween = engine::Tweens::LocalMove(t, t.GetLocalPosition() + engine::Vec3::Up() * 2.0f, 0.5f)
                  .SetEase(engine::Ease::IN_OUT_SINE)
                  .SetLoops(engine::kEndlessLoops, engine::LoopType::YOYO);
}

void StreetItem::Use() {
  switch (itemType) {
    case StreetItemType::MAGNET:
    case StreetItemType::JUMP:
    case StreetItemType::JUMP_BONUS:
      if (engine::GameObject* burst = EffectBurst::Play(kPickupEffect)) {
        burst->transform().SetPosition(transform().GetPosition());
      }
      break;
    case StreetItemType::BOOST:
      if (GameManager* game = GameManager::Instance; game && game->GetPlayerUnit()) {
        engine::Transform& runner = game->GetPlayerUnit()->transform();
        // Above and behind the runner, travelling with it.
        if (engine::GameObject* burst = EffectBurst::Play(kBoostEffect, &runner)) {
          burst->transform().SetLocalPosition(engine::Vec3::Up() * 5.0f - engine::Vec3::Forward() * 5.0f);
        }
      }
      break;
  }
  if (itemType == StreetItemType::MAGNET || itemType == StreetItemType::JUMP_BONUS) {
    engine::Tweens::Scale(transform(), engine::Vec3::Zero(), 0.3f).SetEase(engine::Ease::IN_BACK);
  }
  if (itemType == StreetItemType::JUMP) {
    if (engine::Animation* spring = jumpAnim.Get()) spring->Play("Spring");
  }
  isUse = true;
}

engine::Tween StreetItem::JumpInit(engine::Transform& runner) {
  jumpStartPos = runner.GetPosition();
  jumpEndPos = jumpStartPos + runner.Forward() * GetSpeed() * jumpDuration;
  engine::Ref<engine::Transform> target(&runner);
  // The path root the runner hangs under: the arc comes down on the street where the root
  // stands when the jump ends, however the road climbs or drops under the flight, so the
  // runner lands on it and goes on following it.
  engine::Ref<engine::Transform> carrier(runner.GetParent());
  engine::Vec3 start = jumpStartPos;
  engine::Vec3 end = jumpEndPos;
  float height = jumpHeight;
  return Util::ManualTo(
             [target, carrier, start, end, height](float t) {
               if (!target) return;
               engine::Vec3 landing = end;
               if (carrier) landing.y = carrier->GetPosition().y;
               engine::Vec3 p = target->GetPosition();
               p.y = Util::CalcJumpPos(t, start, landing, height).y;
               target->SetPosition(p);
             },
             JUMP_TIME)
      .SetEase(engine::Ease::LINEAR)
      // Ends with the pad's stage, so a pad being cleaned lifts nobody on the next stage.
      .SetLink(this);
}

// ---------------------------------------------------------------------------------------------
// Level tools
// ---------------------------------------------------------------------------------------------

engine::Vec3 StreetItem::GetBonusLineEnd() const {
  const engine::Transform& t = transform();
  return t.GetPosition() + t.Forward() * GetSpeed() * jumpDuration + t.Right() * jumpBonusX;
}

void StreetItem::OnValidate() { LayOutBonusLine(); }

// Only a pad whose list holds exactly its seven pickups: a list edited by hand is left alone.
void StreetItem::LayOutBonusLine() {
  if (itemType != StreetItemType::JUMP || jumpBonusStuff.size() != static_cast<size_t>(JUMP_BONUS_COUNT)) return;
  engine::Vec3 start = transform().GetPosition();
  engine::Vec3 end = GetBonusLineEnd();
  for (int i = 0; i < JUMP_BONUS_COUNT; ++i) {
    engine::GameObject* bonus = jumpBonusStuff[static_cast<size_t>(i)].Get();
    if (!bonus) continue;
    float t = 0.1f + static_cast<float>(i) * 0.13333334f;
    bonus->transform().SetPosition(Util::CalcJumpPos(t, start, end, jumpHeight));
  }
}

void StreetItem::JumpBonusObjectGenerate() {
  if (itemType != StreetItemType::JUMP) return;
  for (const auto& bonus : jumpBonusStuff) {
    if (engine::GameObject* old = bonus.Get()) engine::DestroyImmediate(old);
  }
  jumpBonusStuff.clear();
  float heading = transform().GetEulerAngles().y;
  // Beside the pad; a pad that is a template's root keeps them under itself, inside its template.
  engine::Transform* parent = transform().GetParent() ? transform().GetParent() : &transform();
  for (int i = 0; i < JUMP_BONUS_COUNT; ++i) {
    engine::GameObject* bonus = Util::InstantiatePrafab(kJumpBonus, parent);
    if (!bonus) continue;
    engine::Transform& b = bonus->transform();
    b.SetRotation(b.GetRotation() * engine::Quat::AngleAxis(heading, engine::Vec3::Right()));
    jumpBonusStuff.emplace_back(bonus);
  }
  LayOutBonusLine();
}

void StreetItem::OnDrawGizmos() {
  if (itemType != StreetItemType::JUMP) return;
  Util::GizmoText(engine::Format("{0}★", jumpBonusMatchStar), transform().GetPosition() + engine::Vec3::Up() * 20.0f,
                  engine::Color::Black(), 14);
  engine::Vec3 start = transform().GetPosition();
  engine::Vec3 end = GetBonusLineEnd();
  for (int i = 0; i < 20; ++i) {
    float from = static_cast<float>(i) / 20.0f;
    float to = static_cast<float>(i + 1) / 20.0f;
    engine::Guides::DrawLine(Util::CalcJumpPos(from, start, end, jumpHeight),
                             Util::CalcJumpPos(to, start, end, jumpHeight), engine::Color::Black());
  }
}

}  // namespace game
