// The finish of a run: the runner walks on by itself over the ending stage's bonus tiles at
// the pace it ended the run with, the goods left are dropped onto the round platform as money,
// it jumps onto the score tower and the money payout lifts it to the tier of the run's income;
// then it dances, the stage counts as cleared and the ending screen opens. One tween sequence
// (killed by the next stage load) plus the final drop's routine.
#include "game/dev/RunTrace.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/services/PublisherLink.h"
#include "game/services/SaveManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/PlayCanvas.h"
#include "platform/core/Log.h"
#include "platform/motion/RoutineWait.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Animator.h"
#include "platform/time/Random.h"

#include <algorithm>

namespace game {

namespace {

void SwitchCamera(CameraType type, float seconds) {
  if (CameraManager::Instance) CameraManager::Instance->ActionCamChange(type, seconds, engine::BlendStyle::EASE_OUT);
}

void SetEndPlaceFollow(engine::Transform* target) {
  if (!CameraManager::Instance) return;
  if (engine::VirtualCamera* cam = CameraManager::Instance->GetVirtualCamera(CameraType::END_PLACE)) {
    cam->SetFollow(target);
  }
}

void Trigger(const engine::Ref<PlayerUnit>& unit, const char* name) {
  if (unit && unit->GetAnimator()) unit->GetAnimator()->SetTrigger(name);
}

}  // namespace

void GameManager::GameEnd() {
  SetState(GameState::ENDING);
  PublisherLink::Get().ClearStage(currentLevel, "Stage");
  if (PlayerUnit* player = playerObject.Get()) player->GameEnd();
  DismissPoliceVehicles();
  BuildFinish();
}

// Every walk lasts its distance at the speed the run ended with; each starts from where the
// runner is when its step begins.
void GameManager::BuildFinish() {
  PlayerUnit* player = playerObject.Get();
  const EndingObject* ending = stageEnding.Get();
  engine::PathCreator* path = stagePath.Get();
  if (!player || !ending || !path) {
    engine::Log::Error("[Game] The stage has no runner, path or ending stage; the finish is skipped");
    FinishComplete();
    return;
  }
  engine::Transform& runner = player->transform();
  engine::Vec3 endPos = ending->GetEndPos();
  engine::Vec3 bonusEndPos = ending->GetBonusEndPos();
  engine::Vec3 moneyPos = ending->GetMoneyPos();
  engine::Vec3 firstMoneyPos = ending->GetMoneyFirstPos();
  engine::Vec3 pathEnd = path->GetPath().GetPointAtTime(1.0f, engine::EndOfPathInstruction::STOP);
  // The speed rule keeps it at 60 × the speed upgrade or more; the floor only guards the division.
  float v = std::max(moveSpeed, 1.0f);
  toEndBonusTime = engine::Distance(endPos, bonusEndPos) / v;
  RunTrace::Write("finish", {{"speed", v}, {"carried", static_cast<int>(stuffList.size())}});
  engine::Ref<PlayerUnit> unit(player);
  // Tied to this manager, and killed by the next stage load: no step of it acts once either is gone.
  endingSeq = engine::Sequence::Create();
  endingSeq.SetLink(this);
  endingSeq.AppendCallback([unit] {
    if (unit) SetEndPlaceFollow(&unit->transform());
    SwitchCamera(CameraType::END_PLACE, 0.5f);
  });
  endingSeq.Append(
      engine::Tweens::Move(runner, endPos, engine::Distance(pathEnd, endPos) / v).SetEase(engine::Ease::LINEAR));
  endingSeq.AppendCallback([this] { endStuffCount = static_cast<int>(stuffList.size()); });
  endingSeq.Append(engine::Tweens::Move(runner, bonusEndPos, toEndBonusTime).SetEase(engine::Ease::LINEAR));
  endingSeq.AppendCallback([this] { endingDrop = GameEndAllDrop(toEndBonusTime * 0.5f); });
  endingSeq.Append(engine::Tweens::Move(runner, moneyPos, engine::Distance(bonusEndPos, moneyPos) / v)
                       .SetEase(engine::Ease::LINEAR));
  endingSeq.AppendCallback([unit] { Trigger(unit, "Jump"); });
  endingSeq.AppendInterval(0.1f);
  endingSeq.Append(engine::Tweens::Jump(runner, firstMoneyPos, 10.0f, 1, 1.0f).OnComplete([unit] {
    SetEndPlaceFollow(nullptr);
    if (!unit) return;
    Trigger(unit, "Stack Idle");
    unit->transform().SetLocalRotation(engine::Quat::LookRotation(engine::Vec3::Back()));
    SwitchCamera(CameraType::END_STACK, 0.3f);
  }));
  endingSeq.AppendInterval(0.3f);
  endingSeq.AppendCallback([this] {
    EndingObject* stage = stageEnding.Get();
    if (!stage) {
      FinishComplete();
      return;
    }
    // The climb belongs to the ending stage and ends with it; its completion also checks that
    // this manager is still there.
    engine::Ref<GameManager> self(this);
    stage->PlayMoneyStack(2.0f, [self] {
      if (GameManager* manager = self.Get()) manager->FinishComplete();
    });
  });
}

void GameManager::FinishComplete() {
  PlayerUnit* player = playerObject.Get();
  if (player && player->GetAnimator()) player->GetAnimator()->SetTrigger("Dance");
  SwitchCamera(CameraType::END_GAME, 0.5f);
  if (SaveManager::Instance) SaveManager::Instance->SetLastStage(currentLevel);
  stageCleared = true;
  RunTrace::Write("cleared", {{"stage", currentLevel}, {"income", currentStageIncome}});
  SoundManager::Play("CLEAR", 0.8f);
  if (GameCanvas* canvas = gameCanvas.Get()) canvas->ShowEnding();
  if (GetIncomeGrade() >= 1) {
    for (const auto& particle : endingParticle) {
      if (engine::ParticleSystem* p = particle.Get()) p->gameObject().SetActive(true);
    }
  }
}

// The goods left after the bonus zone leave one by one, each paid as it goes, and jump onto
// the round platform. The next stage load stops it, so it never takes goods of a new run.
engine::Routine GameManager::GameEndAllDrop(float time) {
  int count = static_cast<int>(stuffList.size());
  // Nothing left to drop: no step to divide the time into.
  if (count == 0) co_return;
  int stepMs = static_cast<int>(time / static_cast<float>(count) * 1000.0f);
  float step = static_cast<float>(stepMs) / 1000.0f;
  for (int i = 0; i < count; ++i) {
    float incomeBefore = currentStageIncome;
    const std::vector<engine::Ref<Stuff>>& dropped = RemoveStuff(true, 1, 1.0f);
    Stuff* good = dropped.empty() ? nullptr : dropped.front().Get();
    EndingObject* ending = stageEnding.Get();
    if (good) {
      RunTrace::Write("payout", {{"from", "drop"}, {"paid", currentStageIncome - incomeBefore}});
      SoundManager::Play("DROP", 0.6f);
    }
    engine::Transform* point = good && ending ? ending->GetRandomRoundStack() : nullptr;
    if (point) {
      engine::Vec3 offset{engine::Random::Range(-10.0f, 10.0f), 0.0f, engine::Random::Range(-5.0f, 5.0f)};
      engine::Vec3 target = point->GetPosition() + point->GetRotation() * offset;
      engine::Vec3 from = good->transform().GetPosition();
      if (PlayCanvas::Instance) PlayCanvas::Instance->CreateStuffPrice((from + target) * 0.5f, good->GetStagePrice());
      engine::Tweens::Jump(good->transform(), target, 5.0f, 1, 1.0f);
    }
    co_await engine::Delay(step);
  }
}

}  // namespace game
