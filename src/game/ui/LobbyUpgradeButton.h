// One upgrade button of the lobby as the level designer lays it out: which upgrade it buys and
// the parts that show its offer (level, price tag or video badge, affordability marker, look).
#pragma once

#include "game/services/UpgradeType.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/data/AssetRef.h"
#include "platform/motion/Tween.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Sprite.h"
#include "platform/render/ui/Text.h"

#include <array>

namespace game {

struct LobbyUpgradeButton {
  UpgradeType Type = UpgradeType::MONEY;
  engine::Ref<engine::Button> Button;
  engine::Ref<engine::Text> LevelText;
  engine::Ref<engine::Image> AlertImage;
  engine::Ref<engine::GameObject> RV;
  // Has the children "Text" (the cost number) and "Image" (the price icon).
  engine::Ref<engine::GameObject> Cost;
  // Index 0: the unavailable look, 1: the available look.
  std::array<engine::Asset<engine::Sprite>, 2> ButtonSprite;
  std::array<engine::Asset<engine::Sprite>, 2> CostSprite;
  std::array<engine::Color, 2> TextColor;
  // The running press animation.
  engine::Tween ClickTween;

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
