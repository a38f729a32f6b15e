// The runner's contacts on a bare stage: thefts, obstacles with and without goods, loose goods,
// the pickups and their timers, selling cadence and ratio, split areas, and the timed effects of
// a stage that has been reloaded.
#include "game/dev/RunTrace.h"
#include "game/flow/CameraFraming.h"
#include "game/services/SaveManager.h"
#include "game/street/StreetFixture.h"
#include "game/street/StreetSplitArea.h"
#include "game/ui/PlayCanvas.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ui/Text.h"
#include "platform/services/Haptics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Vec3;
using game::GameState;
using game::StreetItemType;
using game::StuffType;

class PlayerUnitContactsTest : public street_testing::StreetTest {
 protected:
  // Something `ahead` units in front of the runner is reached within this many frames.
  static constexpr int kReachFrames = 20;

  float SolidAlpha() { return Player().renderers.front()->GetMaterial()->GetColor("_SolidColor").a; }
  // A "-N$" label is up on the play canvas.
  static bool LostLabelShows() {
    engine::Transform& canvas = game::PlayCanvas::Instance->transform();
    for (int i = 0; i < canvas.GetChildCount(); ++i) {
      engine::GameObject& label = canvas.GetChild(i)->gameObject();
      const engine::Text* text = label.GetComponent<engine::Text>();
      if (label.GetActiveSelf() && text && text->text.starts_with("-")) return true;
    }
    return false;
  }
};

TEST_F(PlayerUnitContactsTest, RunningIntoAPedestrianStealsItsGoodOnceAndKnocksItAway) {
  Run();
  game::StreetHuman* human = MakePedestrian({0, 0, 10});
  game::Stuff* good = human->GetStuff();
  Step(kReachFrames);
  EXPECT_TRUE(human->IsTrigger());
  EXPECT_EQ(human->GetStuff(), nullptr);
  ASSERT_EQ(Game().GetStuffList().size(), 1u);
  EXPECT_EQ(Game().GetStuffList().front().Get(), good);
  EXPECT_TRUE(good->IsTrigger());
  EXPECT_EQ(human->anim->LastTrigger(), "Push");

  // Knocked about 30 units away from where the runner met it; flown once, robbed once.
  StepSeconds(0.6f);
  Vec3 flat = human->transform().GetPosition();
  flat.y = 0.0f;
  EXPECT_NEAR(engine::Distance(flat, {0, 0, 10}), 30.0f, 1.0f);
  human->StealStuff(false);
  EXPECT_EQ(Game().GetStuffList().size(), 1u);
}

TEST_F(PlayerUnitContactsTest, AnObstacleKnocksAThirdOfTheStackOffOrEndsTheRunWhenNothingIsCarried) {
  struct Case {
    int carried;
    int lost;
  };
  const Case cases[] = {{2, 1}, {7, 2}, {10, 3}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.carried);
    LoadClean();
    Run();
    std::vector<game::Stuff*> goods = Carry(c.carried);
    game::StreetObstacle* obstacle = MakeObstacle(RunnerPos() + Vec3{0, 0, 10});
    Step(kReachFrames);
    EXPECT_EQ(static_cast<int>(Game().GetStuffList().size()), c.carried - c.lost);
    if (c.carried == 0) {
      EXPECT_EQ(Game().GetState(), GameState::DEATH);
      EXPECT_EQ(Player().GetAnimator()->LastTrigger(), "Death");
      EXPECT_EQ(SolidAlpha(), 0.0f) << "no flash when the run ends";
      EXPECT_EQ(obstacle->transform().GetLocalScale(), Vec3::One()) << "the obstacle that stopped him stands";
      continue;
    }
    EXPECT_EQ(Game().GetState(), GameState::GAME);
    EXPECT_GT(SolidAlpha(), 0.0f) << "the red flash plays";
    ASSERT_NE(game::CameraFraming::Instance, nullptr);
    EXPECT_GT(engine::Length(game::CameraFraming::Instance->ShakeOffset()), 0.0f) << "the camera shakes";
    EXPECT_TRUE(LostLabelShows()) << "the lost value shows in red";
    // The lost goods are the oldest ones; they hop off, shrink and are switched off.
    StepSeconds(1.4f);
    for (int i = 0; i < c.carried; ++i) {
      EXPECT_EQ(goods[static_cast<size_t>(i)]->gameObject().GetActiveSelf(), i >= c.lost) << i;
    }
    EXPECT_NEAR(SolidAlpha(), 0.0f, 1e-4f) << "the flash is over";
    EXPECT_NEAR(engine::Length(obstacle->transform().GetLocalScale()), 0.0f, 1e-4f)
        << "the obstacle broken through has shrunk away, out of the camera's way";
  }
}

TEST_F(PlayerUnitContactsTest, ASecondHitWithinTheFlashRestartsItFromItsStart) {
  Run();
  Carry(6);
  // 12 apart at 60 units a second: the second hit comes 0.2 s after the first.
  MakeObstacle(RunnerPos() + Vec3{0, 0, 10});
  MakeObstacle(RunnerPos() + Vec3{0, 0, 22});
  int frames = 0;
  while (Game().GetStuffList().size() > 4u && frames++ < 60) Step(1);
  ASSERT_EQ(Game().GetStuffList().size(), 4u);
  // The first flash would now stand at its peak and then fade out within 0.2 s.
  EXPECT_LT(SolidAlpha(), 0.15f) << "the new flash starts again from nothing";
  StepSeconds(0.15f);
  EXPECT_GT(SolidAlpha(), 0.3f) << "and rises to its own peak";
  StepSeconds(0.3f);
  EXPECT_NEAR(SolidAlpha(), 0.0f, 1e-4f);
}

TEST_F(PlayerUnitContactsTest, ALooseGoodIsTakenOnceAndOtherVolumesAreIgnored) {
  Run();
  game::Stuff* good = MakeLooseGood(RunnerPos() + Vec3{0, 2, 10});
  MakeBox("Plain Wall", RunnerPos() + Vec3{0, 2, 14}, {10, 10, 1});
  Step(kReachFrames);
  ASSERT_EQ(Game().GetStuffList().size(), 1u);
  EXPECT_TRUE(good->IsTrigger());
  // Riding on the stack it touches the runner's volume again: nothing more happens.
  Step(kReachFrames);
  EXPECT_EQ(Game().GetStuffList().size(), 1u);
}

TEST_F(PlayerUnitContactsTest, NothingIsTouchedOutsideTheRun) {
  MakePedestrian(RunnerPos());
  MakeObstacle(RunnerPos());
  Step(5);
  EXPECT_TRUE(Game().GetStuffList().empty());
  EXPECT_EQ(Game().GetState(), GameState::LOBBY);
}

TEST_F(PlayerUnitContactsTest, AMagnetLastsThreeSecondsFromTheLatestMagnetAndRobsFromADistance) {
  Run();
  game::StreetItem* first = MakeItem(RunnerPos() + Vec3{0, 0, 5}, StreetItemType::MAGNET);
  Step(kReachFrames);
  ASSERT_TRUE(first->IsUse());
  EXPECT_TRUE(Player().IsItemMagnet());
  EXPECT_TRUE(Player().magnetTrigger->gameObject().GetActiveSelf());
  // A pedestrian beside the street, within the magnet's volume but out of the runner's reach.
  game::StreetHuman* human = MakePedestrian(RunnerPos() + Vec3{15, 0, 5});
  Step(3);
  EXPECT_TRUE(human->IsTrigger());
  EXPECT_EQ(human->anim->LastTrigger(), "Pull");
  EXPECT_EQ(Game().GetStuffList().size(), 1u);

  StepSeconds(1.7f);
  MakeItem(RunnerPos() + Vec3{0, 0, 5}, StreetItemType::MAGNET);
  Step(kReachFrames);
  // 2 s after the first one: the second keeps the magnet on until 3 s after itself.
  StepSeconds(2.4f);
  EXPECT_TRUE(Player().IsItemMagnet());
  StepSeconds(0.5f);
  EXPECT_FALSE(Player().IsItemMagnet());
  EXPECT_FALSE(Player().magnetTrigger->gameObject().GetActiveSelf());
}

TEST_F(PlayerUnitContactsTest, TheMagnetTakesOnlyPedestriansAndLooseGoodsAndSoundsAgainForOneRobbedBefore) {
  Run();
  Carry(3);
  MakeItem(RunnerPos() + Vec3{0, 0, 5}, StreetItemType::MAGNET);
  Step(kReachFrames);
  ASSERT_TRUE(Player().IsItemMagnet());
  game::StreetHuman* robbed = MakePedestrian(RunnerPos() + Vec3{-15, 0, 30});
  robbed->StealStuff(true);
  int haptics = engine::Haptics::Count(engine::HapticType::MEDIUM_IMPACT);
  // Inside the magnet's volume, beside the street: out of the runner's own reach.
  MakeObstacle(RunnerPos() + Vec3{16, 0, 10});
  game::StreetItem* boost = MakeItem(RunnerPos() + Vec3{15, 0, 5}, StreetItemType::BOOST);
  robbed->transform().SetPosition(RunnerPos() + Vec3{-15, 0, 10});
  game::Stuff* loose = MakeLooseGood(RunnerPos() + Vec3{-12, 2, 0});
  Step(2);
  EXPECT_EQ(Game().GetState(), GameState::GAME) << "the obstacle is ignored";
  EXPECT_FALSE(boost->IsUse()) << "so is the pickup";
  EXPECT_FALSE(Player().IsItemBoost());
  EXPECT_TRUE(loose->IsTrigger());
  EXPECT_EQ(Game().GetStuffList().size(), 5u) << "three carried, the robbed one's good and the loose good";
  EXPECT_EQ(engine::Haptics::Count(engine::HapticType::MEDIUM_IMPACT) - haptics, 2)
      << "the loose good, and the pedestrian robbed before";
}

TEST_F(PlayerUnitContactsTest, BoostsDoNotStackAndASecondOneRestartsTheTwoSeconds) {
  Run();
  MakeItem(RunnerPos() + Vec3{0, 0, 5}, StreetItemType::BOOST);
  Step(kReachFrames);
  ASSERT_TRUE(Player().IsItemBoost());
  EXPECT_TRUE(Player().boostTrail->GetActiveSelf());
  StepSeconds(1.0f);
  MakeItem(RunnerPos() + Vec3{0, 0, 5}, StreetItemType::BOOST);
  Step(kReachFrames);
  float before = Player().GetDistanceTravelled();
  Step(1, 0.1f);
  EXPECT_NEAR(Player().GetDistanceTravelled() - before, Game().GetMoveSpeed() * 1.5f * 0.1f, 1e-3f);
  StepSeconds(1.5f);
  EXPECT_TRUE(Player().IsItemBoost()) << "2 s from the second boost";
  StepSeconds(0.5f);
  EXPECT_FALSE(Player().IsItemBoost());
  EXPECT_FALSE(Player().boostTrail->GetActiveSelf());
}

TEST_F(PlayerUnitContactsTest, AJumpPadThrowsTheRunnerIntoItsArcAndASplitAreaCutsItShort) {
  Run();
  game::StreetItem* pad = MakeItem(RunnerPos() + Vec3{0, 0, 5}, StreetItemType::JUMP);
  pad->jumpHeight = 20.0f;
  Step(kReachFrames);
  ASSERT_TRUE(pad->IsUse());
  EXPECT_EQ(Player().GetAnimator()->LastTrigger(), "Jump");
  EXPECT_TRUE(pad->jumpAnim->IsPlaying("Spring"));
  EXPECT_GT(Player().transform().GetPosition().y, 10.0f);
  // Cut short by a split area: the height stays where the arc left it.
  auto* split = MakeBox("Split", RunnerPos() + Vec3{0, 0, 30}, {40, 200, 60})->AddComponent<game::StreetSplitArea>();
  Step(2);
  EXPECT_EQ(Player().GetSplitArea(), split);
  EXPECT_EQ(Player().GetAnimator()->LastTrigger(), "Run");
  float height = Player().transform().GetPosition().y;
  StepSeconds(1.2f);
  EXPECT_EQ(Player().GetSplitArea(), nullptr) << "cleared on leaving";
  EXPECT_NEAR(Player().transform().GetPosition().y, height, 1e-3f);
}

TEST_F(PlayerUnitContactsTest, AJumpBonusPaysTenTimesTheMoneyUpgradeAndShowsTheBaseReward) {
  game::SaveManager::Instance->AddUpgradeLevel(game::UpgradeType::MONEY, 5);
  int money = game::SaveManager::Instance->GetMoney();
  Run();
  game::StreetItem* bonus = MakeItem(RunnerPos() + Vec3{0, 0, 5}, StreetItemType::JUMP_BONUS);
  Step(kReachFrames);
  EXPECT_FLOAT_EQ(Game().GetStageIncome(), 12.5f);
  EXPECT_EQ(game::SaveManager::Instance->GetMoney() - money, 12) << "12.5 rounds to the even 12";
  StepSeconds(0.4f);
  EXPECT_EQ(bonus->transform().GetLocalScale(), Vec3::Zero()) << "a used bonus shrinks away";
}

TEST_F(PlayerUnitContactsTest, SellingSellsOneGoodEveryTenthOfASecondFromTheBottomWhileInside) {
  Run();
  std::vector<game::Stuff*> goods = Carry(5);
  game::StreetSellArea* area = MakeSellArea(RunnerPos() + Vec3{0, 0, 95}, 2.0f);
  // Entered in the frame the volumes first touch.
  Step(1);
  ASSERT_EQ(Player().sellArea.Get(), area);
  const int expected[] = {4, 3, 2, 1, 0};
  for (int left : expected) {
    Step(1, 0.1f);
    EXPECT_EQ(static_cast<int>(Game().GetStuffList().size()), left);
  }
  // The oldest goods go first, each paid at its stage price times the sell ratio.
  EXPECT_FALSE(goods[0]->transform().IsChildOf(Player().GetStuffRoot()->transform()));
  EXPECT_FLOAT_EQ(Game().GetStageIncome(), 5 * goods[0]->GetStagePrice() * 2.0f);
  // On the stall: within the scatter around the landing point.
  StepSeconds(0.6f);
  Vec3 landing = area->sellStackTransform.front()->GetPosition();
  Vec3 d = goods[0]->transform().GetPosition() - landing;
  EXPECT_LE(std::abs(d.x), 10.0f + 1e-3f);
  EXPECT_LE(std::abs(d.z), 5.0f + 1e-3f);
}

TEST_F(PlayerUnitContactsTest, LeavingASellAreaAfterAQuarterSecondSellsExactlyTwo) {
  Run();
  Carry(5);
  game::StreetSellArea* area = MakeSellArea(RunnerPos() + Vec3{0, 0, 95}, 1.0f);
  Step(1);
  Step(5, 0.05f);
  area->gameObject().SetActive(false);
  StepSeconds(1.0f);
  EXPECT_EQ(Game().GetStuffList().size(), 3u);
}

TEST_F(PlayerUnitContactsTest, LeavingEitherOfTwoOverlappingSellAreasStopsTheSelling) {
  Run();
  Carry(20);
  MakeSellArea(RunnerPos() + Vec3{0, 0, 95}, 1.0f);
  // A second stall inside the first one's volume, 20 to 40 ahead.
  game::StreetSellArea* inner = MakeSellArea(RunnerPos() + Vec3{0, 0, 30}, 1.0f);
  inner->GetComponent<engine::BoxCollider>()->SetSize({30, 10, 20});
  StepSeconds(0.5f);
  ASSERT_EQ(Player().sellArea.Get(), inner) << "the area last entered";
  StepSeconds(0.3f);
  size_t left = Game().GetStuffList().size();
  EXPECT_LT(left, 20u);
  // Out of the inner stall and still inside the outer one: no more sales.
  StepSeconds(1.0f);
  EXPECT_EQ(Game().GetStuffList().size(), left);
}

TEST_F(PlayerUnitContactsTest, TimedEffectsOfAReloadedStageNeverActOnTheNextOne) {
  Run();
  MakeItem(RunnerPos() + Vec3{0, 0, 5}, StreetItemType::MAGNET);
  MakeItem(RunnerPos() + Vec3{0, 0, 5}, StreetItemType::BOOST);
  Step(kReachFrames);
  ASSERT_TRUE(Player().IsItemMagnet());
  MakeItem(RunnerPos() + Vec3{0, 0, 5}, StreetItemType::JUMP)->jumpHeight = 20.0f;
  Step(kReachFrames);
  ASSERT_GT(Player().transform().GetPosition().y, 5.0f);

  Game().Restart();
  Step(1);
  EXPECT_NEAR(Player().transform().GetLocalPosition().y, 0.0f, 1e-4f) << "the old pad lifts nobody";
  ClearStage();
  Run();
  // The new stage's own magnet and boost, switched on without a pickup.
  Player().isItemMagnet = true;
  Player().isItemBoost = true;
  StepSeconds(3.5f);
  EXPECT_TRUE(Player().IsItemMagnet());
  EXPECT_TRUE(Player().IsItemBoost());
}

TEST_F(PlayerUnitContactsTest, TheTraceRecordsContactsPickupsSalesTheDeathAndTheirSounds) {
  const std::string file = Path() + "/trace.jsonl";
  ASSERT_TRUE(game::RunTrace::Open(file));
  Run();
  MakePedestrian(RunnerPos() + Vec3{0, 0, 5}, StuffType::GOLD);
  MakeItem(RunnerPos() + Vec3{0, 0, 12}, StreetItemType::BOOST);
  MakeLooseGood(RunnerPos() + Vec3{0, 2, 20});
  Step(kReachFrames);
  MakeSellArea(RunnerPos() + Vec3{0, 0, 95}, 1.0f);
  StepSeconds(0.5f);
  MakeObstacle(RunnerPos() + Vec3{0, 0, 10});
  Step(kReachFrames);
  game::RunTrace::Close();
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string trace = text.str();
  for (const char* line :
       {"\"event\": \"contact\", \"type\": \"HUMAN\"", "\"event\": \"pickup\", \"type\": \"BOOST\"",
        "\"event\": \"contact\", \"type\": \"STUFF\"", "\"event\": \"contact\", \"type\": \"SELL\"",
        "\"event\": \"sale\", \"paid\": ", "\"event\": \"contact\", \"type\": \"OBSTACLE\"", "\"event\": \"death\"",
        // The sounds of a theft, a pickup and a sale.
        "\"name\": \"STEAL\", \"volume\": 0.5, \"pitch\": 1", "\"name\": \"PICKUP\", \"volume\": 0.5, \"pitch\": 1",
        "\"name\": \"SELL\", \"volume\": 0.5, \"pitch\": 1"}) {
    EXPECT_NE(trace.find(line), std::string::npos) << line;
  }
}

}  // namespace
