// The ad test panel's actions and its development key.
#include "publisher/AdTestScript.h"

#include "game/flow/GameManager.h"
#include "game/services/PublisherLink.h"
#include "platform/core/GameObject.h"
#include "platform/data/FieldVisitor.h"
#include "platform/input/Input.h"
#include "publisher/AdsManager.h"
#include "publisher/TimeInterstitialShower.h"

namespace publisher {

SS_DEFINE_TYPE(AdTestScript);
SS_BIND_METHOD(AdTestScript, OnClickIS);
SS_BIND_METHOD(AdTestScript, OnClickRV);
SS_BIND_METHOD(AdTestScript, OnClickBanner);
SS_BIND_METHOD(AdTestScript, TryCurrentStage);
SS_BIND_METHOD(AdTestScript, ClearCurrentStage);

void AdTestScript::Fields(engine::FieldVisitor& v) { v("panel", panel); }

void AdTestScript::OnUpdate() {
  engine::GameObject* shown = panel.Get();
  if (shown && engine::Input::GetKeyDown(engine::KeyCode::T)) shown->SetActive(!shown->GetActiveSelf());
}

void AdTestScript::OnClickIS() {
  if (TimeInterstitialShower::instance) TimeInterstitialShower::instance->CheckTimeAndShowInterstitial();
}

void AdTestScript::OnClickRV() {
  if (AdsManager::instance) AdsManager::instance->ShowRewardedVideo(nullptr);
}

void AdTestScript::OnClickBanner() {
  if (AdsManager::instance) AdsManager::instance->ShowBanner();
}

void AdTestScript::TryStage(int stageNum) { game::PublisherLink::Get().TryStage(stageNum, "Stage"); }

void AdTestScript::ClearStage(int stageNum) { game::PublisherLink::Get().ClearStage(stageNum, "Stage"); }

void AdTestScript::TryCurrentStage() {
  TryStage(game::GameManager::Instance ? game::GameManager::Instance->GetCurrentStage() : 0);
}

void AdTestScript::ClearCurrentStage() {
  ClearStage(game::GameManager::Instance ? game::GameManager::Instance->GetCurrentStage() : 0);
}

}  // namespace publisher
