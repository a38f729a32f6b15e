// The screen canvas: the lobby, the run HUD, the death screen and the ending screen, switched
// by the state of play it hears on the event bus. Minimal for now: it shows the group of the
// current state (the groups' buttons are bound to the game manager in the scene); the lobby's
// upgrades, the HUD's stars and values and the ranking come with the screens themselves.
//
// Until the lobby and death screens have their full controls, a tap that misses the interface,
// or Space, does what their button does: starts the run in the lobby, retries after a death.
//
// It registers its listeners when it starts. The game manager loads the first stage (raising
// the first LOBBY) when it starts, so the canvas sits before the game manager in the scene.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

class GameCanvas : public engine::Component {
  SS_OBJECT(GameCanvas, engine::Component)

 public:
  GameCanvas() = default;

  void Fields(engine::FieldVisitor& v) override;

  // Shows the ending screen once the finish is over.
  void ShowEnding();

  engine::Ref<engine::GameObject> moneyScreen;
  engine::Ref<engine::GameObject> lobbyScreen;
  engine::Ref<engine::GameObject> wastedScreen;
  engine::Ref<engine::GameObject> gameScreen;
  engine::Ref<engine::GameObject> endingScreen;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void OnChangeGameState();
};

}  // namespace game
