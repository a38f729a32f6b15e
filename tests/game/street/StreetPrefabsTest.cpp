// The street content templates: each loads without a complaint, its street object is its kind's
// component, and the links inside it (a pedestrian's good, a pad's bonus line, a stall's signs
// and landing points, a gate's sides) are wired.
#include <string>

#include <gtest/gtest.h>

#include "game/street/StreetFixture.h"
#include "game/street/StreetSelect.h"
#include "game/street/StreetSplitArea.h"
#include "platform/core/Log.h"
#include "platform/data/Prefab.h"

namespace {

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

}  // namespace
