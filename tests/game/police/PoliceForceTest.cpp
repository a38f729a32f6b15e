// The police force in the game scene: officers on foot behind the runner and their chase, cars
// entering from behind and holding their swaying places, the shrink of removed units, the force
// standing still outside the run, and units swept back while shrinking.
#include "game/police/Police.h"
#include "game/police/PoliceSightLine.h"
#include "game/services/ObjectPool.h"
#include "game/support/StealingTest.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using game::PoliceObject;
using game::PoliceType;

class PoliceForceTest : public game_testing::StealingTest {
 protected:
  std::vector<PoliceObject*> Units(PoliceType type) {
    std::vector<PoliceObject*> out;
    for (const auto& ref : Game().GetPoliceList(type)) out.push_back(ref.Get());
    return out;
  }
  // One grade at a time from 0 up to `grade`.
  void ClimbTo(int grade) {
    const float steps[] = {20, 80, 100, 100, 100};
    for (int g = 0; g < grade; ++g) Game().AddStar(steps[g]);
  }
  static game::Police& Officer(PoliceObject* unit) { return *dynamic_cast<game::Police*>(unit); }
  size_t Idle(const char* path) { return game::ObjectPool::Instance->IdleCount(path); }
};

TEST_F(PoliceForceTest, GradeOneBringsFourReadyOfficersFiftyBehindWhoRunFasterWhenFarBehind) {
  StartGame();
  Game().GameStart();
  ClimbTo(1);
  std::vector<PoliceObject*> officers = Units(PoliceType::HUMAN);
  ASSERT_EQ(officers.size(), 4u);
  engine::Vec3 behind =
      Player().transform().GetPosition() + Player().GetPathRoot()->GetRotation() * engine::Vec3::Back() * 50.0f;
  for (PoliceObject* unit : officers) {
    EXPECT_TRUE(unit->IsReady());
    EXPECT_TRUE(engine::Approximately(unit->transform().GetPosition(), behind, 1e-3f));
  }
  // Officer 1 on his place beside the runner, officer 2 ten units short of his.
  const engine::Transform& frame = *Player().GetPathRoot();
  Officer(officers[1]).Init(frame.TransformPoint(Game().GetOfficerPlace(*officers[1])));
  Officer(officers[2]).Init(frame.TransformPoint(Game().GetOfficerPlace(*officers[2]) + engine::Vec3{0, 0, -10}));
  Step();
  const float speed = 72.0f;
  EXPECT_FLOAT_EQ(Officer(officers[0]).agent->speed, 1.5f * speed);
  EXPECT_FLOAT_EQ(Officer(officers[0]).agent->acceleration, 5.0f * 1.5f * speed);
  // His place has moved on by the runner's step of the frame; he makes that up on top of the pace.
  const float step = speed / 60.0f;
  EXPECT_NEAR(Officer(officers[1]).agent->speed, speed * (1.0f + step / game::Police::CATCH_UP_RANGE), 1e-2f)
      << "on his place: the runner's pace";
  EXPECT_NEAR(Officer(officers[2]).agent->speed, 1.5f * speed, 0.05f * speed) << "catching up to his place";
  EXPECT_TRUE(Officer(officers[1]).agent->HasPath());
  EXPECT_FLOAT_EQ(Officer(officers[1]).anim->speed, 1.0f);
}

TEST_F(PoliceForceTest, CarsEnterFromAHundredBehindAtThreeTimesTheGameSpeedThenHoldTheirSwayingPlaces) {
  StartGame();
  ClearStreetContent();  // no pedestrian for a car to swerve round
  Game().GameStart();
  ClimbTo(3);
  std::vector<PoliceObject*> cars = Units(PoliceType::CAR);
  ASSERT_EQ(cars.size(), 3u);
  const game::StageSetting& setting = *Game().stageSetting.Get();
  engine::Vec3 runner = Player().transform().GetLocalPosition();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(cars[i]->IsReady());
    EXPECT_TRUE(engine::Approximately(cars[i]->transform().GetLocalPosition(),
                                      setting.GetCarPos(static_cast<int>(i), runner) + engine::Vec3{0, 0, -100},
                                      1e-3f));
  }
  engine::Vec3 before = cars[0]->transform().GetLocalPosition();
  Step();
  EXPECT_NEAR(engine::Distance(cars[0]->transform().GetLocalPosition(), before), 3.0f * 96.0f / 60.0f, 1e-3f);
  Step(61);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(cars[i]->IsReady());
    engine::Vec3 place =
        game::PoliceSightLine::Now().Clear(Game().CalcPoliceCarPos(static_cast<int>(i)) + Game().GetSellOffset());
    EXPECT_TRUE(engine::Approximately(cars[i]->transform().GetLocalPosition(), place, 1e-3f));
  }
}

TEST_F(PoliceForceTest, DroppingFromGradeFourToThreeShrinksTheNewestOfEachKindBackIntoThePool) {
  StartGame();
  Game().GameStart();
  ClimbTo(4);
  std::vector<PoliceObject*> helis = Units(PoliceType::HELICOPTER);
  std::vector<PoliceObject*> officers = Units(PoliceType::HUMAN);
  std::vector<PoliceObject*> cars = Units(PoliceType::CAR);
  ASSERT_EQ(officers.size(), 14u);
  size_t idleCars = Idle("Prefabs/Police Car");
  Game().AddStar(-100);
  EXPECT_EQ(Game().PoliceCount(PoliceType::HUMAN), 11u);
  EXPECT_EQ(Game().PoliceCount(PoliceType::CAR), 3u);
  EXPECT_EQ(Game().PoliceCount(PoliceType::HELICOPTER), 0u);
  EXPECT_EQ(Units(PoliceType::CAR), std::vector<PoliceObject*>(cars.begin(), cars.begin() + 3)) << "the oldest stay";
  Step(15);
  EXPECT_TRUE(cars[5]->IsShrinking());
  EXPECT_TRUE(cars[5]->gameObject().GetActiveInHierarchy());
  Step(20);
  for (PoliceObject* gone : {cars[3], cars[4], cars[5], officers[13], helis[0]}) {
    EXPECT_FALSE(gone->gameObject().GetActiveSelf());
  }
  EXPECT_EQ(Idle("Prefabs/Police Car"), idleCars + 3);
  EXPECT_TRUE(cars[0]->gameObject().GetActiveSelf());
}

TEST_F(PoliceForceTest, OutsideTheRunVehiclesStopSwayingAndOfficersStandWithASlowAnimation) {
  StartGame();
  Game().GameStart();
  ClimbTo(4);
  Step(70);
  Game().GameDeath();
  std::vector<engine::Vec3> places;
  for (PoliceObject* unit : Units(PoliceType::HELICOPTER)) places.push_back(unit->transform().GetLocalPosition());
  Step(30);
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(Units(PoliceType::HELICOPTER)[i]->transform().GetLocalPosition(), places[i]);
  }
  for (PoliceObject* unit : Units(PoliceType::HUMAN)) {
    EXPECT_FALSE(Officer(unit).agent->HasPath());
    EXPECT_FLOAT_EQ(Officer(unit).anim->speed, 0.3f);
  }
}

// The cleaning sends a still-shrinking unit back at once; its shrink must not send it a second
// time, or the pool would hand the same unit to two users.
TEST_F(PoliceForceTest, AUnitSweptBackWhileShrinkingStandsInThePoolOnce) {
  StartGame();
  Game().GameStart();
  ClimbTo(3);
  Game().AddStar(-100);  // grade 2: three officers and three cars shrinking
  Step(10);
  Game().LoadStage(1, false);
  Step(60);
  EXPECT_EQ(Idle("Prefabs/Police"), 30u);
  EXPECT_EQ(Idle("Prefabs/Police Car"), 30u);
  std::set<engine::GameObject*> handedOut;
  for (int i = 0; i < 30; ++i) handedOut.insert(game::ObjectPool::Instance->GetPool("Prefabs/Police Car"));
  EXPECT_EQ(handedOut.size(), 30u);
}

// A unit handed out again starts its entry anew; the timer of its earlier use is gone.
TEST_F(PoliceForceTest, AReusedUnitIsNotMadeReadyByTheEntryTimerOfItsEarlierUse) {
  auto* unit = scene().CreateObject("Unit")->AddComponent<PoliceObject>();
  unit->SetReadyAfter(1.0f);
  Step(30);
  unit->gameObject().SetActive(false);
  unit->gameObject().SetActive(true);
  Step(60);
  EXPECT_FALSE(unit->IsReady());
  unit->SetReadyAfter(1.0f);
  Step(61);
  EXPECT_TRUE(unit->IsReady());
}

}  // namespace
