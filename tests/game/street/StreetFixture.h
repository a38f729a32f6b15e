// A game scene with a bare stage to lay street content on: the stage's own content is switched
// off, the runner gets a long straight path along +z from the origin, and small builders make
// pedestrians, obstacles, pickups, sell areas and loose goods out of plain objects.
#pragma once

#include "game/flow/GameManager.h"
#include "game/runner/PlayerUnit.h"
#include "game/runner/Stuff.h"
#include "game/street/StreetHuman.h"
#include "game/street/StreetItem.h"
#include "game/street/StreetObstacle.h"
#include "game/street/StreetSellArea.h"
#include "game/support/GameTest.h"

#include <string>
#include <vector>

namespace street_testing {

class StreetTest : public game_testing::GameSceneTest {
 protected:
  void SetUp() override;

  game::GameManager& Game() { return *game::GameManager::Instance; }
  game::PlayerUnit& Player() { return *Game().GetPlayerUnit(); }
  engine::Vec3 RunnerPos() { return Player().transform().GetPosition(); }
  // The loaded stage's root, under which the builders place what they make.
  engine::Transform& Stage() { return Game().GetStageObject()->transform(); }

  // Switches the loaded stage's own content off and puts the runner on a straight path.
  void ClearStage();
  // Reloads the stage and clears it again.
  void LoadClean();
  // The run starts on the bare stage.
  void Run();
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  engine::GameObject* MakeBox(const std::string& name, engine::Vec3 pos, engine::Vec3 size);
  game::Stuff* MakeGood(game::StuffType type, engine::Transform* parent = nullptr);
  // A good lying in the street (the good's template gives it its volume).
  game::Stuff* MakeLooseGood(engine::Vec3 pos, game::StuffType type = game::StuffType::PHONE);
  game::StreetHuman* MakePedestrian(engine::Vec3 pos, game::StuffType type = game::StuffType::PHONE);
  game::StreetObstacle* MakeObstacle(engine::Vec3 pos);
  game::StreetItem* MakeItem(engine::Vec3 pos, game::StreetItemType type);
  // A sell area centred at `pos`, 200 deep, with one landing point 40 to its left.
  game::StreetSellArea* MakeSellArea(engine::Vec3 pos, float sellRatio);
  // Puts `count` goods on the runner's stack through the ledger.
  std::vector<game::Stuff*> Carry(int count, game::StuffType type = game::StuffType::PHONE);
};

}  // namespace street_testing
