// The screen canvas's switching by state.
#include "game/ui/GameCanvas.h"

#include "game/flow/Callback.h"
#include "game/flow/GameManager.h"
#include "platform/data/FieldVisitor.h"
#include "platform/input/Input.h"
#include "platform/render/ui/EventSystem.h"

namespace game {

SS_DEFINE_TYPE(GameCanvas);

namespace {

void Show(const engine::Ref<engine::GameObject>& group, bool shown) {
  if (engine::GameObject* g = group.Get()) g->SetActive(shown);
}

}  // namespace

void GameCanvas::Fields(engine::FieldVisitor& v) {
  v("moneyScreen", moneyScreen);
  v("lobbyScreen", lobbyScreen);
  v("wastedScreen", wastedScreen);
  v("gameScreen", gameScreen);
  v("endingScreen", endingScreen);
}

void GameCanvas::OnStart() {
  if (Callback::Instance) {
    Callback::Instance->SetListener(CallbackType::ON_CHANGE_GAMESTATE, [this] { OnChangeGameState(); }, &gameObject());
  }
}

void GameCanvas::OnUpdate() {
  GameManager* manager = GameManager::Instance;
  if (!manager) return;
  bool tap = engine::Input::GetPointerDown() &&
             !engine::EventSystem::Current().Raycast(engine::Input::GetPointerPosition());
  if (!tap && !engine::Input::GetKeyDown(engine::KeyCode::SPACE)) return;
  if (manager->GetState() == GameState::LOBBY) {
    manager->GameStart();
  } else if (manager->GetState() == GameState::DEATH) {
    manager->DeathRestart();
  }
}

void GameCanvas::OnChangeGameState() {
  GameState state = GameManager::Instance ? GameManager::Instance->GetState() : GameState::LOBBY;
  Show(lobbyScreen, state == GameState::LOBBY);
  Show(moneyScreen, state == GameState::LOBBY);
  Show(gameScreen, state == GameState::GAME);
  Show(wastedScreen, state == GameState::DEATH);
  Show(endingScreen, false);
}

void GameCanvas::ShowEnding() { Show(endingScreen, true); }

}  // namespace game
