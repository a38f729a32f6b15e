// The game scene with goods at hand: makes goods of the game's own "Prefabs/Stuff" template in
// the loaded stage and lets them land on the tower, for the tests of the goods, the stack, the
// ledger and the police.
#pragma once

#include "game/flow/GameManager.h"
#include "game/runner/Stuff.h"
#include "game/support/GameTest.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"

#include <gtest/gtest.h>

namespace game_testing {

class StealingTest : public GameSceneTest {
 protected:
  game::GameManager& Game() { return *game::GameManager::Instance; }
  game::PlayerUnit& Player() { return *Game().GetPlayerUnit(); }

  // A good of `kind` standing at `position` in the stage, its base price set to `price` when
  // given.
  game::Stuff& MakeStuff(game::StuffType kind, engine::Vec3 position = {0, 2, 20}, float price = -1.0f) {
    const auto* prefab = engine::Resources::Get<engine::Prefab>("Prefabs/Stuff");
    engine::GameObject* copy = prefab->Instantiate(&Game().GetStageObject()->transform());
    auto* stuff = copy->GetComponent<game::Stuff>();
    stuff->ChangeType(kind);
    if (price >= 0.0f) stuff->price = price;
    copy->transform().SetPosition(position);
    return *stuff;
  }
  game::Stuff& Steal(game::StuffType kind, float price = -1.0f) {
    game::Stuff& stuff = MakeStuff(kind, {0, 2, 20}, price);
    Game().AddStuff(stuff);
    return stuff;
  }
  // The loaded stage's street content (pedestrians, goods, pickups...) switched off, so that a
  // run on it meets only what the test places.
  void ClearStreetContent() {
    if (engine::Transform* content = Game().GetStageObject()->transform().Find("Content")) {
      content->gameObject().SetActive(false);
    }
  }
  // Long enough for a flight and its turn to end.
  void Land() { Step(48); }
};

}  // namespace game_testing
