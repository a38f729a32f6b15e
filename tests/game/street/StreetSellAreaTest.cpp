// Sell and split areas: the nearest landing point, the police bounds, the stall layouts, the
// sign texts, and the split area's level tools.
#include "game/street/StreetSellArea.h"

#include "game/services/Util.h"
#include "game/street/StreetSplitArea.h"
#include "game/support/GameTest.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::SellAreaDirection;

// Places stalls and split areas in the test scene and calls their layout and measuring methods
// directly; no test steps a frame, so each result is what the call itself left behind. MakeArea
// gives a stall the trigger volume and model children its methods work on, Point adds landing
// points, and Cube supplies rendered boxes of known size for the split area to measure. The split
// area's offset depends on a game-wide editing switch, which is turned off again after every test.
class StreetSellAreaTest : public game_testing::GameTest {
 protected:
  // The switch does not belong to the scene, so if left on it would carry over into the next test
  // in the same process.
  void TearDown() override { game::Util::SetEditing(false); }

  game::StreetSellArea* MakeArea(Vec3 pos, Vec3 volume) {
    engine::GameObject* object = scene().CreateObject("Sell Area");
    object->transform().SetPosition(pos);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(volume);
    box->SetTrigger(true);
    auto* area = object->AddComponent<game::StreetSellArea>();
    area->boxCol = box;
    // Each model name gets a child, because a written layout holds one entry per model; the layout
    // test counts four.
    for (const char* name : game::StreetSellArea::MODEL_NAMES) scene().CreateObject(name, &object->transform());
    return area;
  }
  engine::Transform* Point(game::StreetSellArea& area, Vec3 pos) {
    engine::Transform& t = scene().CreateObject("Landing", &area.transform())->transform();
    // The position is in world space although the point hangs under the area. Points join the list
    // in call order, which is what settles ties.
    t.SetPosition(pos);
    area.sellStackTransform.emplace_back(&t);
    return &t;
  }
  // The primitive is one unit wide, so scale is also the size of the cube's bounds as long as it
  // is not turned and its parent is unscaled.
  engine::MeshRenderer* Cube(const char* name, Vec3 pos, Vec3 scale, engine::Transform* parent = nullptr) {
    engine::GameObject* object = scene().CreateObject(name, parent);
    object->transform().SetPosition(pos);
    object->transform().SetLocalScale(scale);
    object->AddComponent<engine::MeshFilter>()->SetMeshPath("Primitives/Cube");
    return object->AddComponent<engine::MeshRenderer>();
  }
};

TEST_F(StreetSellAreaTest, TheNearestLandingPointWinsAndTheEarlierOneOnATie) {
  game::StreetSellArea* area = MakeArea({}, {10, 10, 10});
  engine::Transform* a = Point(*area, {10, 0, 0});
  engine::Transform* b = Point(*area, {-10, 0, 0});
  engine::Transform* c = Point(*area, {0, 0, 4});
  EXPECT_EQ(area->GetNearestSellStackPosition({0, 0, 0}), c);
  // From here a and b are both about 22.4 away and c is 24, so list order alone decides.
  EXPECT_EQ(area->GetNearestSellStackPosition({0, 0, -20}), a) << "a and b tie; a comes first";
  EXPECT_EQ(area->GetNearestSellStackPosition({-9, 0, 0}), b);
  game::StreetSellArea* empty = MakeArea({}, {10, 10, 10});
  EXPECT_EQ(empty->GetNearestSellStackPosition({}), nullptr);
}

TEST_F(StreetSellAreaTest, PoliceBoundsReachTowardsTheStreetAndBackTowardsTheRunner) {
  struct Case {
    SellAreaDirection dir;
    Vec3 center;
  };
  // A 10 × 4 × 20 volume at (100, 2, 50): twice as wide, 2.2 times as deep.
  const Case cases[] = {{SellAreaDirection::LEFT, {105, 2, 42}}, {SellAreaDirection::RIGHT, {95, 2, 58}}};
  // The volume spans x 95 to 105 and z 40 to 60. LEFT gives x 95 to 115 and z 20 to 64: one edge
  // in x stays put while the other moves out by 10, and the depth grows by 20 at one end and 4 at
  // the other. RIGHT mirrors both shifts, giving x 85 to 105 and z 36 to 80.
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.dir));
    game::StreetSellArea* area = MakeArea({100, 2, 50}, {10, 4, 20});
    area->dir = c.dir;
    area->AutoBoundsSize();
    EXPECT_TRUE(engine::Approximately(area->GetPoliceBounds().center, c.center, 1e-3f));
    EXPECT_TRUE(engine::Approximately(area->GetPoliceBounds().size, Vec3{20, 4, 44}, 1e-3f));
  }
}

TEST_F(StreetSellAreaTest, EachSideKeepsItsOwnLayoutAndApplyingMirrorsTheStall) {
  game::StreetSellArea* area = MakeArea({}, {10, 10, 10});
  engine::Transform* market = area->transform().Find("Market1");
  market->SetLocalPosition({-5, 0, 0});
  market->SetLocalEulerAngles({0, 90, 0});
  // Writing stores the models' local positions and angles in the list of the current side, which
  // is LEFT on a new area.
  area->WriteModelTransform();
  EXPECT_EQ(area->modelPosLeft.size(), 4u);
  EXPECT_TRUE(area->modelPosRight.empty()) << "writing the left side leaves the right one alone";

  area->dir = SellAreaDirection::RIGHT;
  // The right list is still empty, so nothing is applied and the market keeps its left placing.
  area->ApplyModelTransform();
  EXPECT_EQ(market->GetLocalPosition(), Vec3(-5, 0, 0)) << "a side never written changes nothing";
  market->SetLocalPosition({5, 0, 0});
  market->SetLocalEulerAngles({0, 270, 0});
  area->WriteModelTransform();

  // Returning to LEFT after the right side was written shows that neither write overwrote the
  // other's list.
  area->dir = SellAreaDirection::LEFT;
  area->ApplyModelTransform();
  EXPECT_TRUE(engine::Approximately(market->GetLocalPosition(), {-5, 0, 0}));
  EXPECT_NEAR(market->GetLocalEulerAngles().y, 90.0f, 1e-3f);
  area->dir = SellAreaDirection::RIGHT;
  area->ApplyModelTransform();
  EXPECT_TRUE(engine::Approximately(market->GetLocalPosition(), {5, 0, 0}));
}

TEST_F(StreetSellAreaTest, SignsShowTheSellRatioAsAWholeNumber) {
  game::StreetSellArea* area = MakeArea({}, {10, 10, 10});
  auto* text = scene().CreateObject("Sign Text", &area->transform())->AddComponent<engine::Text>();
  area->signText.emplace_back(text);
  area->sellRatio = 2.0f;
  // OnValidate is what rewrites the sign from sellRatio, so it has to follow the change.
  area->OnValidate();
  EXPECT_EQ(text->text, "Sell X2");
}

TEST_F(StreetSellAreaTest, ASplitAreaMeasuresItsOffsetFromItsGroundOnlyWhileEditing) {
  struct Case {
    float groundTurn;
    float relation;
  };
  // The area stands 3 to the right of and 7 ahead of its ground model.
  const Case cases[] = {{0.0f, 3.0f}, {90.0f, -7.0f}, {89.9f, 3.0f}};
  // Unturned, the offset is the 3 along world x. At 90 degrees the ground's right points along -z,
  // so the 7 ahead becomes -7. At 89.9 a projection on the ground's right would give almost -7
  // too; the expected 3 shows that a quarter turn is a separate case and other angles use world x.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.groundTurn);
    engine::MeshRenderer* ground = Cube("Ground", {10, 0, 20}, {40, 1, 100});
    ground->transform().SetLocalEulerAngles({0, c.groundTurn, 0});
    engine::GameObject* object = scene().CreateObject("Split");
    object->transform().SetPosition({13, 0, 27});
    auto* split = object->AddComponent<game::StreetSplitArea>();
    split->groundRender = ground;
    split->OnDrawGizmos();
    EXPECT_EQ(split->GetRelationX(), 0.0f) << "the playing game measures nothing";
    game::Util::SetEditing(true);
    split->OnDrawGizmos();
    game::Util::SetEditing(false);
    EXPECT_NEAR(split->GetRelationX(), c.relation, 1e-3f);
  }
}

TEST_F(StreetSellAreaTest, ASplitAreasVolumeIsMadeWhenMissingAndEnclosesItsModels) {
  engine::GameObject* object = scene().CreateObject("Split");
  auto* split = object->AddComponent<game::StreetSplitArea>();
  Cube("Road", {0, 0, 0}, {40, 1, 100}, &object->transform());
  Cube("Kerb", {30, 0, 0}, {20, 3, 50}, &object->transform());
  // The road spans x -20 to 20 and the kerb 20 to 40, 60 together; the kerb sets the height of 3
  // and the road the depth of 100.
  split->AutoColliderSize();
  ASSERT_TRUE(split->boxCol);
  EXPECT_TRUE(split->boxCol->IsTrigger());
  EXPECT_TRUE(engine::Approximately(split->boxCol->GetSize(), {60, 3, 100}, 1e-3f));
  EXPECT_TRUE(engine::Approximately(split->GetBounds().size, {60, 3, 100}, 1e-3f));
}

}  // namespace
