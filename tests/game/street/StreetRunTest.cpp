// One run along a bare stage dressed with the street templates: a theft, a magnet that robs a
// pedestrian beside the street, a sale at a left-side stall and an obstacle
// that ends the run once nothing is left to lose.
#include "game/street/StreetFixture.h"
#include "game/street/StreetSelect.h"
#include "platform/data/Prefab.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec3;

class StreetRunTest : public street_testing::StreetTest {
 protected:
  engine::GameObject* Place(const std::string& path, Vec3 pos) {
    engine::GameObject* object = engine::Resources::Get<engine::Prefab>(path)->Instantiate(&Stage());
    object->transform().SetPosition(pos);
    return object;
  }
};

TEST_F(StreetRunTest, ARunThroughTheTemplatesStealsSellsEverythingAndDiesAtTheObstacle) {
  auto* gold = Place("Prefabs/Street/Human Gold", {0, 0, 30})->GetComponent<game::StreetHuman>();
  Place("Prefabs/Street/Magnet", {0, 3, 60});
  auto* beside = Place("Prefabs/Street/Human Phone", {15, 0, 75})->GetComponent<game::StreetHuman>();
  auto* third = Place("Prefabs/Street/Human Bag", {0, 0, 110})->GetComponent<game::StreetHuman>();
  Place("Prefabs/Street/Sell Area Left", {-20, 0, 180});
  Place("Prefabs/Street/Obstacle", {0, 7, 260});
  Run();

  StepSeconds(1.2f);
  EXPECT_TRUE(gold->IsTrigger());
  EXPECT_TRUE(Player().IsItemMagnet());
  EXPECT_TRUE(beside->IsTrigger()) << "robbed by the magnet from beside the street";
  StepSeconds(0.8f);
  EXPECT_TRUE(third->IsTrigger());
  EXPECT_EQ(Game().GetStuffList().size(), 3u);

  // Through the stall (150 to 210) every good is sold, at twice its price.
  StepSeconds(1.6f);
  EXPECT_TRUE(Game().GetStuffList().empty());
  EXPECT_FLOAT_EQ(Game().GetStageIncome(), (30.0f + 10.0f + 15.0f) * 2.0f);
  // The obstacle at 260, met with nothing left to lose, ends the run.
  StepSeconds(1.5f);
  EXPECT_EQ(Game().GetState(), game::GameState::DEATH);
}

TEST_F(StreetRunTest, RunningThroughAGateTemplatesLeftPaneRevealsItsGoodsForTheTaking) {
  auto* gate = Place("Prefabs/Street/Select Gate", {0, 0, 30})->GetComponent<game::StreetSelect>();
  Run();
  Player().transform().SetLocalPosition({-10, 0, 0});
  // Through the pane at 30, and on over the first rows of goods 20 and 30 past it.
  StepSeconds(1.2f);
  ASSERT_TRUE(gate->IsSelect());
  for (const auto& good : gate->rightData.Stuffs) EXPECT_FALSE(good->gameObject().GetActiveSelf());
  size_t taken = 0;
  for (const auto& good : gate->leftData.Stuffs) taken += good->IsTrigger() ? 1u : 0u;
  EXPECT_EQ(taken, 2u) << "the goods of the runner's column";
  EXPECT_EQ(Game().GetStuffList().size(), taken);
}

}  // namespace
