// The street content templates: each loads without a complaint, its street object is its kind's
// component, and the links inside it (a pedestrian's good, a pad's bonus line, a stall's signs
// and landing points, a gate's sides) are wired. The signs read from the street, in front of
// what holds them, and the sliding obstacle fits the street.
#include "game/street/StreetFixture.h"
#include "game/street/StreetSelect.h"
#include "game/street/StreetSplitArea.h"
#include "platform/core/Log.h"
#include "platform/data/Prefab.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using engine::Vec3;

constexpr float kStreetWidth = 40.0f;

// A world-space panel reads left to right for a viewer its forward direction points away from.
bool ReadsFrom(const engine::Transform& panel, Vec3 viewer) {
  return engine::Dot(panel.GetPosition() - viewer, panel.Forward()) > 0.0f;
}

// The world corners of a panel's rectangle.
std::vector<Vec3> Corners(const engine::Transform& panel) {
  engine::Rect r = panel.gameObject().GetComponent<engine::RectTransform>()->GetRect();
  std::vector<Vec3> out;
  for (float x : {r.x, r.x + r.width}) {
    for (float y : {r.y, r.y + r.height}) out.push_back(panel.TransformPoint({x, y, 0.0f}));
  }
  return out;
}

engine::Bounds BoundsOf(const engine::GameObject& object) {
  return object.GetComponent<engine::MeshRenderer>()->GetBounds();
}

class StreetPrefabsTest : public street_testing::StreetTest {
 protected:
  engine::GameObject* Place(const std::string& path) {
    const auto* prefab = engine::Resources::Get<engine::Prefab>(path);
    EXPECT_NE(prefab, nullptr) << path;
    return prefab ? prefab->Instantiate(&Stage()) : nullptr;
  }
};

TEST_F(StreetPrefabsTest, EveryTemplateLoadsCleanlyAndIsWired) {
  engine::LogCapture log;
  const char* humans[] = {"Phone", "Notebook", "Gold", "Bag", "Popit", "Basket", "Walker"};
  for (const char* kind : humans) {
    SCOPED_TRACE(kind);
    engine::GameObject* object = Place(std::string("Prefabs/Street/Human ") + kind);
    auto* human = object->GetComponent<game::StreetHuman>();
    ASSERT_NE(human, nullptr);
    ASSERT_NE(human->GetStuff(), nullptr);
    EXPECT_EQ(human->GetStuff()->stuffType, human->stuffType) << "the hand holds the pedestrian's kind";
    EXPECT_NE(human->anim.Get(), nullptr);
  }
  for (const char* path : {"Prefabs/Street/Obstacle", "Prefabs/Street/Obstacle Move"}) {
    EXPECT_NE(Place(path)->GetComponent<game::StreetObstacle>(), nullptr) << path;
  }
  EXPECT_GT(Place("Prefabs/Street/Obstacle Move")->GetComponent<game::StreetObstacle>()->GetLaneWidth(), 0.0f);
  for (const char* path : {"Prefabs/Street/Magnet", "Prefabs/Street/Boost", "Prefabs/Jump Bonus"}) {
    EXPECT_NE(Place(path)->GetComponent<game::StreetItem>(), nullptr) << path;
  }
  auto* pad = Place("Prefabs/Street/Jump")->GetComponent<game::StreetItem>();
  ASSERT_EQ(pad->jumpBonusStuff.size(), 7u);
  for (const auto& bonus : pad->jumpBonusStuff) EXPECT_NE(bonus->GetComponent<game::StreetItem>(), nullptr);
  EXPECT_NE(pad->jumpAnim.Get(), nullptr);
  for (const char* path : {"Prefabs/Street/Sell Area Left", "Prefabs/Street/Sell Area Right"}) {
    auto* area = Place(path)->GetComponent<game::StreetSellArea>();
    ASSERT_NE(area, nullptr) << path;
    EXPECT_EQ(area->sellStackTransform.size(), 3u);
    ASSERT_EQ(area->signText.size(), 1u);
    EXPECT_NE(area->signText.front().Get(), nullptr);
    EXPECT_EQ(area->modelPosLeft.size(), 4u);
    EXPECT_EQ(area->modelPosRight.size(), 4u);
    EXPECT_NE(area->boxCol.Get(), nullptr);
  }
  auto* split = Place("Prefabs/Street/Split Area")->GetComponentInChildren<game::StreetSplitArea>();
  ASSERT_NE(split, nullptr);
  EXPECT_NE(split->groundRender.Get(), nullptr);
  auto* gate = Place("Prefabs/Street/Select Gate")->GetComponent<game::StreetSelect>();
  ASSERT_NE(gate, nullptr);
  for (const game::StreetSelect::SelectData* side : {&gate->leftData, &gate->rightData}) {
    EXPECT_NE(side->Object.Get(), nullptr);
    EXPECT_NE(side->Canvas.Get(), nullptr);
    EXPECT_EQ(side->Frag.size(), 4u);
    EXPECT_EQ(static_cast<int>(side->Stuffs.size()), side->Layer * game::StreetSelect::STUFF_LINE);
    for (const auto& good : side->Stuffs) EXPECT_NE(good.Get(), nullptr);
  }
  for (const char* path : {"Prefabs/Effect/Steal", "Prefabs/Effect/Pickup", "Prefabs/Effect/Boost"}) Place(path);
  Step(2);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
}

// Each gate sign faces the runner coming up the street and hangs clear of its pane and in
// front of the beam; each stall's sign faces the street with its board behind it.
TEST_F(StreetPrefabsTest, SignsReadFromTheStreetInFrontOfWhatHoldsThem) {
  engine::GameObject* gate = Place("Prefabs/Street/Select Gate");
  auto* select = gate->GetComponent<game::StreetSelect>();
  Vec3 runner = gate->transform().TransformPoint({0, 10, -40});
  engine::Bounds beam = BoundsOf(*gate->FindChild("Beam"));
  for (const game::StreetSelect::SelectData* side : {&select->leftData, &select->rightData}) {
    const engine::Transform& sign = *side->Canvas;
    SCOPED_TRACE(sign.gameObject().GetName());
    EXPECT_TRUE(ReadsFrom(sign, runner));
    float paneTop = 0.0f;
    for (const auto& frag : side->Frag) paneTop = std::max(paneTop, BoundsOf(frag->gameObject()).Max().y);
    for (Vec3 corner : Corners(sign)) {
      EXPECT_GE(corner.y, paneTop);
      EXPECT_TRUE(corner.z < beam.Min().z || corner.y > beam.Max().y) << "behind the beam";
    }
  }
  for (const char* path : {"Prefabs/Street/Sell Area Left", "Prefabs/Street/Sell Area Right"}) {
    SCOPED_TRACE(path);
    engine::GameObject* area = Place(path);
    // The stall's layout tool puts the sign where the side's stored layout says.
    area->GetComponent<game::StreetSellArea>()->OnValidate();
    const engine::Transform& canvas = *area->transform().Find("Sign/Canvas");
    const engine::Transform& board = *area->transform().Find("Sign/Board");
    EXPECT_TRUE(ReadsFrom(canvas, area->transform().TransformPoint({0, 10, -30})));
    EXPECT_GT(engine::Dot(board.GetPosition() - canvas.GetPosition(), canvas.Forward()), 0.0f) << "board behind";
  }
}

// The sliding obstacle's lane spans the street, evenly scaled so that the spinning part is not
// sheared, and the part clears the road even turned on its corner.
TEST_F(StreetPrefabsTest, TheSlidingObstacleSpansTheStreetAndClearsTheRoad) {
  auto* obstacle = Place("Prefabs/Street/Obstacle Move")->GetComponent<game::StreetObstacle>();
  const engine::Transform& lane = obstacle->moveAreaRender->transform();
  engine::Transform& part = obstacle->moveObjRender->transform();
  Vec3 scale = lane.GetLocalScale();
  EXPECT_EQ(scale.x, scale.y);
  EXPECT_EQ(scale.x, scale.z);
  engine::Bounds laneBounds = obstacle->moveAreaRender->GetBounds();
  EXPECT_NEAR(laneBounds.size.x, kStreetWidth, 1e-3f);
  EXPECT_LT(obstacle->moveObjRender->GetBounds().size.x, kStreetWidth * 0.5f);
  part.SetLocalRotation(engine::Quat::Euler(0, 0, 45));
  EXPECT_GT(obstacle->moveObjRender->GetBounds().Min().y, laneBounds.Max().y);
}

}  // namespace
