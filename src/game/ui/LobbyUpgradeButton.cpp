// The designer's fields of a lobby upgrade button.
#include "game/ui/LobbyUpgradeButton.h"

#include "platform/data/FieldVisitor.h"

namespace game {

void LobbyUpgradeButton::Fields(engine::FieldVisitor& v) {
  v("Type", Type);
  v("Button", Button);
  v("LevelText", LevelText);
  v("AlertImage", AlertImage);
  v("RV", RV);
  v("Cost", Cost);
  v("ButtonSprite", ButtonSprite);
  v("CostSprite", CostSprite);
  v("TextColor", TextColor);
}

}  // namespace game
