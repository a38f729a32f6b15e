// The ending stage from the game's own template: the tower its level tool builds (titles in
// place of the first values of each grade, one money block per tier), the marker points, the
// landing points, and the best marker a loaded stage shows.
#include "game/ending/EndingObject.h"

#include "game/flow/GameManager.h"
#include "game/services/SaveManager.h"
#include "game/services/Util.h"
#include "game/support/GameTest.h"
#include "platform/data/Prefab.h"
#include "platform/render/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::Vec3;
using game::EndingObject;

std::string TextOf(engine::GameObject* object, std::string_view path) {
  engine::Transform* t = object ? object->transform().Find(path) : nullptr;
  const engine::Text* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
  return text ? text->text : std::string("(none)");
}

bool MarkerShown(engine::GameObject* tier) {
  engine::Transform* t = tier ? tier->transform().Find("Canvas/Best") : nullptr;
  return t && t->gameObject().GetActiveSelf();
}

class EndingLayoutTest : public game_testing::GameTest {
 protected:
  EndingLayoutTest() { UseGameAssets(); }
  void TearDown() override { game::Util::SetEditing(false); }

  // A fresh copy of the ending template at the origin, its tower built with `unit` and `max`.
  EndingObject& Build(int unit, int max) {
    engine::Prefab link(nlohmann::json{{"link", "Prefabs/Ending/Ending"}}, "test", "test");
    EndingObject* ending = link.Instantiate(nullptr)->GetComponent<EndingObject>();
    ending->stackUnit = unit;
    ending->stackMaxValue = max;
    game::Util::SetEditing(true);
    ending->GenerateStack();
    game::Util::SetEditing(false);
    return *ending;
  }
  static std::vector<int> TitleBottoms(const EndingObject& e) {
    std::vector<int> out;
    for (const auto& pair : e.stackTitlePair) out.push_back(pair.Bottom);
    return out;
  }
};

TEST_F(EndingLayoutTest, EachGradesTitleTakesThePlaceOfItsFirstTwoValues) {
  EndingObject& e = Build(5, 400);
  EXPECT_EQ(TitleBottoms(e), (std::vector<int>{4, 20, 40, 60, 80}));
  ASSERT_EQ(e.stackObj.size(), 82u) << "(5 + 400) / 5 = 81 tiers, built two at a time";
  EXPECT_EQ(TextOf(e.stackObj[0].Get(), "Canvas/Score"), "Nothing");
  EXPECT_EQ(TextOf(e.stackObj[1].Get(), "Canvas/Score"), "5");
  EXPECT_EQ(TextOf(e.stackObj[3].Get(), "Canvas/Score"), "15");
  EXPECT_EQ(TextOf(e.stackObj[6].Get(), "Canvas/Score"), "30");
  engine::GameObject& titleBlock = e.stackObj[4]->transform().GetParent()->gameObject();
  EXPECT_EQ(TextOf(&titleBlock, "Canvas/Title"), "Petty\nThief");
  const EndingObject::TitlePair* pair = e.FindTitlePair(21);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->Bottom, 20);
  EXPECT_EQ(e.FindTitlePair(19), nullptr);
  for (const auto& tier : e.stackObj) EXPECT_FALSE(MarkerShown(tier.Get()));

  // Each tier stands one tier above the one below; one money block per tier, only the first shown.
  ASSERT_EQ(e.moneyObj.size(), e.stackObj.size());
  for (size_t j = 1; j < e.stackObj.size(); ++j) {
    EXPECT_NEAR(e.stackObj[j]->transform().GetPosition().y - e.stackObj[j - 1]->transform().GetPosition().y,
                e.moneySize.y, 0.01f);
    EXPECT_FALSE(e.moneyObj[j]->GetActiveSelf());
  }
  EXPECT_TRUE(e.moneyObj[0]->GetActiveSelf());
}

TEST_F(EndingLayoutTest, AUnitThatDoesNotDivideTwentyPutsTheFirstTitleWhereTheValueReachesIt) {
  EndingObject& e = Build(15, 400);
  ASSERT_FALSE(e.stackTitlePair.empty());
  EXPECT_EQ(e.stackTitlePair.front().Bottom, 2) << "blocks at 0, 30, ...: the one at 30";
}

TEST_F(EndingLayoutTest, TheMarkerPointsLeadFromTheFirstTileOverTheRowToTheTower) {
  EndingObject& e = Build(10, 200);
  for (size_t k = 0; k < e.bonusAreas.size(); ++k) {
    EXPECT_NEAR(e.bonusAreas[k]->transform().GetPosition().z, 18.8f * static_cast<float>(k) + 9.4f, 0.01f);
  }
  EXPECT_NEAR(engine::Distance(e.GetEndPos(), {0, 2, 0}), 0.0f, 0.01f);
  EXPECT_NEAR(e.GetBonusEndPos().z, 18.8f * static_cast<float>(e.bonusAreas.size()), 0.01f);
  Vec3 money = e.moneyObj[0]->transform().GetPosition();
  EXPECT_NEAR(engine::Distance(e.GetMoneyPos(), money + Vec3{0, 2, -e.moneySize.z}), 0.0f, 0.01f);
  EXPECT_GT(e.GetMoneyPos().z, e.GetBonusEndPos().z) << "the tower stands beyond the bonus row";
  EXPECT_GT(e.GetMoneyFirstPos().y, e.GetMoneyPos().y);

  // Turned and moved, the points go with it.
  e.transform().SetPositionAndRotation({100, 5, 0}, engine::Quat::Euler({0, 90, 0}));
  EXPECT_NEAR(engine::Distance(e.GetEndPos(), {100, 7, 0}), 0.0f, 0.01f);
  EXPECT_NEAR(e.GetBonusEndPos().x, 100 + 18.8f * static_cast<float>(e.bonusAreas.size()), 0.01f);
}

TEST_F(EndingLayoutTest, LandingPointsAreHandedOutWithoutRepeatsUntilAllHaveBeen) {
  EndingObject& e = Build(10, 100);
  std::set<engine::Transform*> seen;
  for (size_t i = 0; i < e.roundStackPoints.size(); ++i) seen.insert(e.GetRandomRoundStack());
  EXPECT_EQ(seen.size(), e.roundStackPoints.size());
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(seen.count(e.GetRandomRoundStack())) << "then any of them";

  // The nearest sell-stack point; of two at the same distance the first in the list.
  engine::Transform* first = e.sellStackTransform[0].Get();
  engine::Transform* second = e.sellStackTransform[1].Get();
  EXPECT_EQ(e.GetNearestSellStackPosition(first->GetPosition() + Vec3{0, 0, 1}), first);
  first->SetPosition({-5, 0, 0});
  second->SetPosition({5, 0, 0});
  EXPECT_EQ(e.GetNearestSellStackPosition({0, 0, 0}), first);
}

class EndingBestMarkerTest : public game_testing::GameSceneTest {};

TEST_F(EndingBestMarkerTest, TheSavedBestScoreIsMarkedOnItsTierFromTheThirdTierUpAndNeverOnATitle) {
  struct Case {
    int best;
    int markedTier;  // -1: no marker
  };
  // The stages' towers count 10 a tier; tiers 2 and 3 carry the first title.
  const Case cases[] = {{19, -1}, {25, -1}, {50, 5}, {99999, -1}};
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.best);
    auto* save = game::SaveManager::Instance;
    save->bestScore = 0;
    save->SetBestScore(c.best);
    game::GameManager::Instance->LoadStage(1, false);
    Step();
    const EndingObject& e = *game::GameManager::Instance->GetStageEnding();
    ASSERT_EQ(e.stackUnit, 10);
    for (size_t j = 0; j < e.stackObj.size(); ++j) {
      EXPECT_EQ(MarkerShown(e.stackObj[j].Get()), static_cast<int>(j) == c.markedTier) << "tier " << j;
    }
  }
}

}  // namespace
