// The street test fixture.
#include "game/street/StreetFixture.h"

#include "platform/data/Prefab.h"
#include "platform/engine/Engine.h"
#include "platform/motion/PathCreator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animation.h"
#include "platform/render/Animator.h"

namespace street_testing {

// Turns the real game scene into a bare street and makes the things that tests lay on it. SetUp
// starts the game before clearing, because ClearStage needs a loaded stage and a runner, and
// LoadClean does the same after a restart. The builders start from a plain box or the goods
// prefab, set the fields the component reads, and place the result under the stage root unless
// given another parent. The scene holds what they make, so callers do not delete the returned
// pointers.
void StreetTest::SetUp() {
  StartGame();
  ClearStage();
}

void StreetTest::ClearStage() {
  engine::Transform& stage = Stage();
  // The children are switched off, not destroyed, so the stage's own lists still point at live
  // objects. Anything the builders made under this root earlier is switched off too.
  for (int i = 0; i < stage.GetChildCount(); ++i) stage.GetChild(i)->gameObject().SetActive(false);
  auto* path = scene().CreateObject("Test Path")->AddComponent<engine::PathCreator>();
  path->SetControlPoints({{{0, 0, 0}, {}, {}}, {{0, 0, 5000}, {}, {}}});
  Player().Init(path);
}

void StreetTest::LoadClean() {
  Game().Restart();
  // A frame passes here so that ClearStage works on the stage as it stands after the restart.
  Step(1);
  ClearStage();
}

void StreetTest::Run() { Game().GameStart(); }

engine::GameObject* StreetTest::MakeBox(const std::string& name, engine::Vec3 pos, engine::Vec3 size) {
  engine::GameObject* object = scene().CreateObject(name, &Stage());
  object->transform().SetPosition(pos);
  object->AddComponent<engine::BoxCollider>()->SetSize(size);
  return object;
}

game::Stuff* StreetTest::MakeGood(game::StuffType type, engine::Transform* parent) {
  const auto* prefab = engine::Resources::Get<engine::Prefab>("Prefabs/Stuff");
  // A null parent means the stage root.
  engine::GameObject* object = prefab->Instantiate(parent ? parent : &Stage());
  auto* good = object->GetComponent<game::Stuff>();
  good->ChangeType(type);
  return good;
}

game::Stuff* StreetTest::MakeLooseGood(engine::Vec3 pos, game::StuffType type) {
  game::Stuff* good = MakeGood(type);
  good->transform().SetPosition(pos);
  return good;
}

game::StreetHuman* StreetTest::MakePedestrian(engine::Vec3 pos, game::StuffType type) {
  engine::GameObject* object = MakeBox("Pedestrian", pos, {4, 8, 4});
  auto* human = object->AddComponent<game::StreetHuman>();
  human->anim = object->AddComponent<engine::Animator>();
  human->stuffType = type;
  // The good hangs under the pedestrian, so it moves along with them.
  human->stuff = MakeGood(type, &object->transform());
  return human;
}

game::StreetObstacle* StreetTest::MakeObstacle(engine::Vec3 pos) {
  return MakeBox("Obstacle", pos, {10, 6, 2})->AddComponent<game::StreetObstacle>();
}

game::StreetItem* StreetTest::MakeItem(engine::Vec3 pos, game::StreetItemType type) {
  engine::GameObject* object = MakeBox("Pickup", pos, {4, 4, 2});
  auto* item = object->AddComponent<game::StreetItem>();
  item->itemType = type;
  auto* spring = object->AddComponent<engine::Animation>();
  spring->clips.push_back({"Spring", 0.5f, false, {}, {}});
  item->jumpAnim = spring;
  return item;
}

game::StreetSellArea* StreetTest::MakeSellArea(engine::Vec3 pos, float sellRatio) {
  engine::GameObject* object = MakeBox("Sell Area", pos, {30, 10, 200});
  auto* area = object->AddComponent<game::StreetSellArea>();
  area->sellRatio = sellRatio;
  // MakeBox has already added the collider, so it is looked up here; adding another would leave
  // the object with two.
  area->boxCol = object->GetComponent<engine::BoxCollider>();
  engine::GameObject* landing = scene().CreateObject("Landing", &object->transform());
  landing->transform().SetLocalPosition({-40, 0, 0});
  area->sellStackTransform.emplace_back(&landing->transform());
  return area;
}

std::vector<game::Stuff*> StreetTest::Carry(int count, game::StuffType type) {
  std::vector<game::Stuff*> goods;
  for (int i = 0; i < count; ++i) {
    game::Stuff* good = MakeGood(type);
    Game().AddStuff(*good);
    // The goods are returned in the order they were added.
    goods.push_back(good);
  }
  return goods;
}

}  // namespace street_testing
