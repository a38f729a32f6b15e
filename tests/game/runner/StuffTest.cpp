// Goods: stage prices, the straight position on the stack, the change of kind and the shipped
// kind table.
#include "game/runner/Stuff.h"

#include "game/support/StealingTest.h"
#include "platform/render/MeshFilter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using game::Stuff;
using game::StuffType;

// A good's kind selects a row in its kind table, and price, model, colours and hand placement come
// from that row. Some tests start the game and use the shipped good; the others build a bare good
// in the scene and fill the table by hand, so that each rule can be checked with known numbers.
class StuffTest : public game_testing::StealingTest {};

TEST_F(StuffTest, TheStagePriceIsTheBasePriceTimesTheStageIncomeRatio) {
  StartGame();
  const std::pair<int, float> cases[] = {{1, 10.0f}, {6, 15.0f}, {9, 18.0f}};  // income ratios 1, 1.5, 1.8
  for (auto [stage, expected] : cases) {
    SCOPED_TRACE(stage);
    // The ratio belongs to the loaded stage, so the stage is loaded before the price is asked for.
    Game().LoadStage(stage, false);
    Stuff& good = MakeStuff(StuffType::PHONE, {}, 10.0f);
    // The ratio is applied on reading and never written back: at stage 6 the base stays 10 while
    // the stage price is 15.
    EXPECT_FLOAT_EQ(good.GetPrice(), 10.0f);
    EXPECT_FLOAT_EQ(good.GetStagePrice(), expected);
  }
}

TEST_F(StuffTest, AGoodRestsCentredOnTheGoodBelowOrHalfItsHeightUpAtTheBottom) {
  auto* bottom = scene().CreateObject("Bottom")->AddComponent<Stuff>();
  auto* top = scene().CreateObject("Top")->AddComponent<Stuff>();
  bottom->SetSize({3, 4, 3});
  top->SetSize({1, 2, 1});
  EXPECT_EQ(bottom->GetStraitPos(), (engine::Vec3{0, 2, 0}));
  bottom->transform().SetLocalPosition({1, 2, 3});
  top->SetBottomStuff(bottom);
  // The height is 2 for the centre below, plus 4 / 2 and 2 / 2 for the two half heights, which
  // makes 5. Sideways the good takes the x and z of the one below.
  EXPECT_EQ(top->GetStraitPos(), (engine::Vec3{1, 5, 3}));
}

TEST_F(StuffTest, ChangingTheKindTakesTheRowsModelColoursPriceAndHandPlacement) {
  auto* good = scene().CreateObject("Good")->AddComponent<Stuff>();
  auto* filter = good->gameObject().AddComponent<engine::MeshFilter>();
  // The renderer field is set by hand on this bare good, while the mesh filter is only added to
  // the object for ChangeType to find.
  good->meshRenderer = good->gameObject().AddComponent<engine::MeshRenderer>();
  Stuff::StuffData phone;
  phone.Type = StuffType::PHONE;
  phone.Price = 10.0f;
  Stuff::StuffData gold;
  gold.Type = StuffType::GOLD;
  gold.Model.SetPath("Primitives/Cube");
  gold.Material.SetPath("Materials/Gold Test");
  gold.Price = 30.0f;
  gold.Position = {0.4f, 1.1f, 0.2f};
  gold.Rotation = {0, 90, 0};
  Stuff::StuffData secondGold = gold;
  secondGold.Price = 99.0f;
  // Gold is not the first row, so the row must be found by its kind. The duplicate priced 99 shows
  // that the search stops at the first match.
  good->stuffDatas = {phone, gold, secondGold};

  good->ChangeType(StuffType::GOLD);
  EXPECT_EQ(good->stuffType, StuffType::GOLD);
  EXPECT_EQ(filter->mesh.Path(), "Primitives/Cube");
  EXPECT_EQ(good->meshRenderer->material.Path(), "Materials/Gold Test");
  EXPECT_FLOAT_EQ(good->GetPrice(), 30.0f) << "the first row of a kind wins";
  EXPECT_TRUE(engine::Approximately(good->transform().GetLocalPosition(), gold.Position));
  EXPECT_NEAR(good->transform().GetLocalEulerAngles().y, 90.0f, 1e-3f);

  // Setting the field directly skips ChangeType, so nothing is looked up until Data is called. Its
  // callers must be ready for null.
  good->stuffType = StuffType::BAG;
  EXPECT_EQ(good->Data(), nullptr) << "a kind without a row has no data";
}

TEST_F(StuffTest, TheLevelToolsStoreTheHandPlacementAndCopyThePriceOfTheKind) {
  auto* good = scene().CreateObject("Good")->AddComponent<Stuff>();
  Stuff::StuffData bag;
  bag.Type = StuffType::BAG;
  bag.Price = 15.0f;
  good->stuffDatas = {bag};
  good->stuffType = StuffType::BAG;
  good->transform().SetLocalPositionAndRotation({1, 2, 3}, engine::Quat::Euler(0, 45, 0));
  // This is the reverse of ChangeType: the object's placement is written into the row of its
  // current kind. OnValidate then copies the row's price to the good.
  good->ApplyTransformData();
  good->OnValidate();
  EXPECT_EQ(good->stuffDatas[0].Position, (engine::Vec3{1, 2, 3}));
  EXPECT_NEAR(good->stuffDatas[0].Rotation.y, 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(good->GetPrice(), 15.0f);
}

// Every kind a designer can pick must have its row, or the stack cannot measure the good.
TEST_F(StuffTest, TheShippedGoodHasARowWithItsOwnModelAndColoursForEveryKind) {
  StartGame();
  std::set<std::string> models;
  std::set<std::string> materials;
  for (StuffType kind :
       {StuffType::PHONE, StuffType::NOTEBOOK, StuffType::GOLD, StuffType::BAG, StuffType::POPIT, StuffType::BASKET}) {
    SCOPED_TRACE(std::string(engine::EnumName(kind)));
    Stuff& good = MakeStuff(kind);
    // The lines below read through this pointer, so a missing row has to end the test here.
    ASSERT_NE(good.Data(), nullptr);
    EXPECT_GT(good.GetPrice(), 0.0f);
    EXPECT_NE(good.Data()->Model.Get(), nullptr);
    EXPECT_NE(good.Data()->Material.Get(), nullptr);
    EXPECT_NE(good.Data()->Icon.Get(), nullptr);
    EXPECT_GT(engine::Length(good.GetMeshRenderer()->GetBounds().size), 1.0f);
    models.insert(good.Data()->Model.Path());
    materials.insert(good.Data()->Material.Path());
  }
  // A set keeps equal paths once, so two kinds sharing a model would leave five. A new kind must
  // be added to the list above and to both counts.
  EXPECT_EQ(models.size(), 6u);
  EXPECT_EQ(materials.size(), 6u);
}

}  // namespace
