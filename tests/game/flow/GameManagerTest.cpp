// The game manager: stage numbers and templates, which loads ask for ads, the states and their
// event, the speed rule, star grades and the police they call, and what a load cleans up.
#include "game/flow/GameManager.h"

#include "game/flow/Callback.h"
#include "game/flow/CameraManager.h"
#include "game/services/ObjectPool.h"
#include "game/services/SaveManager.h"
#include "game/support/GameTest.h"
#include "game/support/RecordingPublisher.h"
#include "platform/data/JsonFile.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/services/KeyValueStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::GameManager;
using game::GameState;
using game::PoliceType;

// Each test runs in the loaded game scene. StartGame brings up the managers and makes the first
// stage load, so whatever a test wants to influence in that load, such as saved values, has to be
// set before it.
class GameManagerTest : public game_testing::GameSceneTest {
 protected:
  GameManager& Game() { return *GameManager::Instance; }
  // Picks out both the timed check and the immediate interstitial, in call order. A test can thus
  // tell which of the two was asked for, and an empty result means neither was.
  std::vector<std::string> TimedAdCalls() const {
    std::vector<std::string> found;
    for (const std::string& c : publisher.calls) {
      if (c == "CheckTimeAndShowInterstitial" || c == "ShowInterstitial") found.push_back(c);
    }
    return found;
  }

  // Calls pile up over the whole test, those of the first load included, so tests that compare the
  // list exactly clear it just before the step they check.
  game_testing::RecordingPublisher publisher;
};

TEST(GameManagerRules, ClampLevelCyclesTemplatesTwoToThirtyAfterTheFirstThirty) {
  // After template 30 the cycle is 29 long and leaves out template 1. Stage 59 gives (59 - 2) % 29
  // + 2 = 30, and stage 60 gives 58 % 29 + 2 = 2. Numbers below 1 fall back to template 1.
  const std::pair<int, int> cases[] = {{1, 1},  {2, 2},   {30, 30}, {31, 2}, {32, 3}, {59, 30},
                                       {60, 2}, {88, 30}, {89, 2},  {0, 1},  {-7, 1}};
  for (auto [stage, expected] : cases) EXPECT_EQ(GameManager::ClampLevel(stage), expected) << "stage " << stage;
}

TEST_F(GameManagerTest, AFreshInstallStartsAtStageOneInTheLobbyWithTheLobbyShown) {
  StartGame();
  EXPECT_EQ(Game().GetCurrentStage(), 1);
  EXPECT_EQ(Game().GetState(), GameState::LOBBY);
  ASSERT_NE(Game().GetStageObject(), nullptr);
  EXPECT_EQ(Game().GetStageObject()->GetName(), "Stage 1");
  EXPECT_EQ(game::CameraManager::Instance->GetCurrentType(), game::CameraType::LOBBY);
  // The canvas registered at scene start, before the first load raised LOBBY.
  EXPECT_TRUE(scene().FindRoot("Canvas")->FindChild("Lobby")->GetActiveSelf());
  EXPECT_TRUE(TimedAdCalls().empty());
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

TEST_F(GameManagerTest, ASecondManagerIsSwitchedOffAndLoadsNothing) {
  StartGame();
  // The capture has to exist before the second manager does, or the error it logs would not be
  // counted.
  engine::LogCapture log;
  auto* second = scene().CreateObject("Stray Good")->AddComponent<GameManager>();
  Step(2);
  EXPECT_FALSE(second->IsEnabled());
  EXPECT_EQ(GameManager::Instance, &Game());
  EXPECT_NE(GameManager::Instance, second);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("'Stray Good' has a second GameManager; it is switched off"));
}

// Scene objects start in hierarchy order: the manager's object must stay the scene's last, or a
// listener registered when the scene starts would miss the first LOBBY.
TEST(GameSceneOrder, TheGameManagerStartsAfterEveryOtherObjectOfTheGameScene) {
  std::optional<nlohmann::json> scene = engine::ReadJsonFile(std::string(SS_ASSETS_DIR) + "/Scenes/Game.json");
  ASSERT_TRUE(scene.has_value());
  const nlohmann::json& last = scene->at("objects").back();
  ASSERT_TRUE(last.contains("components"));
  // Reading the type with an empty default makes a component without one fail the comparison
  // instead of throwing. Only the object's first component is looked at.
  EXPECT_EQ(last["components"][0].value("type", ""), "GameManager");
}

TEST_F(GameManagerTest, TheFirstLoadIsTheSavedStagePlusOneUnlessAStageIsGiven) {
  engine::KeyValueStore::Current().SetInt("FIRST", 1);
  // The first load takes 30 + 1 = 31, and the stage object is named after the template, (31 - 2) %
  // 29 + 2 = 2. The stage number and the object's name therefore differ from stage 31 on.
  engine::KeyValueStore::Current().SetInt("STAGE", 30);
  StartGame();
  EXPECT_EQ(Game().GetCurrentStage(), 31);
  EXPECT_EQ(Game().GetStageObject()->GetName(), "Stage 2");

  // A stage given this way is loaded as it is, without the plus one: 59 stays 59 and uses template
  // 30. It is a static setting, made before the second engine loads the scene and its manager
  // picks the first stage.
  GameManager::SetFirstStage(59);
  engine::Engine second;
  second.GetResources().SetRoot(SS_ASSETS_DIR);
  ASSERT_TRUE(second.GetSceneManager().LoadScene("Scenes/Game"));
  // One frame lets the new scene's objects start and the first load run. From here on Instance is
  // the second engine's manager, while the first engine is still alive.
  second.Step(1.0f / 60.0f);
  EXPECT_EQ(GameManager::Instance->GetCurrentStage(), 59);
  EXPECT_EQ(GameManager::Instance->GetStageObject()->GetName(), "Stage 30");
}

TEST_F(GameManagerTest, OnlyLoadsFromStageThreeWithAdsAllowedAskTheTimedInterstitial) {
  StartGame();
  struct Case {
    int stage;
    bool isAd;
    bool asks;
  };
  // The limit of three applies to the stage number, not to the template: stage 31 plays template 2
  // and still asks. The two rows for stage 3 differ only in the flag, so both conditions have to
  // hold.
  const Case cases[] = {{1, true, false}, {2, true, false}, {3, true, true}, {3, false, false}, {31, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    publisher.calls.clear();
    Game().LoadStage(c.stage, c.isAd);
    EXPECT_EQ(TimedAdCalls().size(), c.asks ? 1u : 0u);
    // The network check is the last call of every load in the table, whether or not an ad was
    // asked for.
    EXPECT_EQ(publisher.calls.back(), "CheckNetworkReachability");
  }
}

TEST_F(GameManagerTest, ARetryAfterDeathShowsAnAdAtOnceAndReloadsTheSameStageWithoutTheTimedCheck) {
  StartGame();
  Game().LoadStage(5, true);
  Game().GameStart();
  Game().GameDeath();
  EXPECT_EQ(Game().GetState(), GameState::DEATH);
  // Loading stage 5 with ads allowed has already asked for the timed ad. Clearing here leaves only
  // the calls of the retry, so a timed check made by the reload would show up as a second entry.
  publisher.calls.clear();
  Game().DeathRestart();
  EXPECT_EQ(TimedAdCalls(), std::vector<std::string>{"ShowInterstitial"});
  EXPECT_EQ(Game().GetCurrentStage(), 5);
  EXPECT_EQ(Game().GetState(), GameState::LOBBY);
}

TEST_F(GameManagerTest, StartingARunReportsTheTryAndBlendsToTheChaseCamera) {
  StartGame();
  publisher.calls.clear();
  Game().GameStart();
  EXPECT_EQ(Game().GetState(), GameState::GAME);
  EXPECT_EQ(publisher.calls, std::vector<std::string>{"TryStage 1 Stage"});
  EXPECT_EQ(game::CameraManager::Instance->GetCurrentType(), game::CameraType::CRIME0);
}

TEST_F(GameManagerTest, EveryWriteOfTheStateIsRaisedEvenWhenUnchanged) {
  StartGame();
  int heard = 0;
  // The listener is added after the start, so the state changes of the first load are not counted.
  // The state is already LOBBY, which means both writes below leave it unchanged and must still be
  // heard.
  game::Callback::Instance->SetListener(
      game::CallbackType::ON_CHANGE_GAMESTATE, [&] { ++heard; }, scene().CreateObject("Listener"));
  Game().SetState(GameState::LOBBY);
  Game().SetState(GameState::LOBBY);
  EXPECT_EQ(heard, 2);
}

TEST_F(GameManagerTest, SpeedIsSixtyPlusTwelvePerGradeTimesTheSpeedUpgrade) {
  StartGame();
  struct Case {
    int speedLevel;
    float stars;
    float speed;
  };
  // Stars turn into a grade first, then into speed. With 200 stars the grade is 3, so 60 + 3 * 12
  // = 96, and upgrade level 10 multiplies by 1.1 to give 105.6. Grade 5 is the top, so 1000 stars
  // give 120, times 1.25 at level 25. At 19.9 stars the grade is still 0.
  const Case cases[] = {{0, 0, 60}, {0, 19.9f, 60}, {0, 20, 72}, {10, 200, 105.6f}, {0, 400, 120}, {25, 1000, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.speedLevel) + " / " + std::to_string(c.stars));
    game::SaveManager::Instance->upgradeSpeedLevel = c.speedLevel;
    // The load puts the stars back to zero, so each row starts at grade 0 and its stars are the
    // full total.
    Game().LoadStage(1, false);
    EXPECT_FLOAT_EQ(Game().GetMoveSpeed(),
                    60.0f * game::SaveManager::Instance->GetUpgradeValue(game::UpgradeType::SPEED));
    Game().AddStar(c.stars);
    EXPECT_NEAR(Game().GetMoveSpeed(), c.speed, 1e-4f);
  }
}

TEST_F(GameManagerTest, StarGradesIncludeTheirThresholdsAndGiveTheBandStillToGo) {
  StartGame();
  struct Case {
    float stars;
    int grade;
    float ratio;
  };
  // The ratio is the part of the current band still to go. At 60 stars the band runs from 20 to
  // 100, so (100 - 60) / 80 = 0.5; at 399.5 it is 0.5 / 100 = 0.005. A threshold belongs to the
  // grade it opens, hence a ratio of 1 there, and the top grade stays at 1.
  const Case cases[] = {{0, 0, 1},      {10, 0, 0.5f},       {20, 1, 1},  {60, 1, 0.5f}, {100, 2, 1},
                        {250, 3, 0.5f}, {399.5f, 4, 0.005f}, {400, 5, 1}, {5000, 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    Game().LoadStage(1, false);
    Game().AddStar(c.stars);
    // Starts at a value no row expects, so a call that leaves the ratio unwritten fails.
    float ratio = -1.0f;
    EXPECT_EQ(Game().GetStarGrade(ratio), c.grade);
    EXPECT_NEAR(ratio, c.ratio, 1e-4f);
  }
  // The last row left 5000 stars. Taking away more than there are stops at zero instead of going
  // negative.
  Game().AddStar(-10000.0f);
  EXPECT_EQ(Game().GetCrimeStar(), 0.0f);
}

TEST_F(GameManagerTest, EachGradeChangeAppliesOnlyTheRowOfTheNewGrade) {
  StartGame();
  struct Step {
    float stars;
    size_t human, car, helicopter;
  };
  // Up one grade at a time, then a jump over two grades, then down again.
  const Step steps[] = {{20, 4, 0, 0},   {80, 8, 0, 0},    {100, 11, 3, 0},  {100, 14, 6, 3},
                        {100, 16, 9, 6}, {-100, 14, 6, 3}, {-100, 11, 3, 0}, {-100, 8, 0, 0},
                        {-80, 4, 0, 0},  {-20, 0, 0, 0},   {90, 4, 0, 0},    {120, 7, 3, 0}};
  // No load comes between the rows, so each one builds on the stars and police left by the row
  // before.
  for (const Step& s : steps) {
    SCOPED_TRACE("stars " + std::to_string(Game().GetCrimeStar()) + " + " + std::to_string(s.stars));
    Game().AddStar(s.stars);
    EXPECT_EQ(Game().PoliceCount(PoliceType::HUMAN), s.human);
    EXPECT_EQ(Game().PoliceCount(PoliceType::CAR), s.car);
    EXPECT_EQ(Game().PoliceCount(PoliceType::HELICOPTER), s.helicopter);
  }
}

TEST_F(GameManagerTest, ALoadSendsThePoliceAndTheCarriedGoodsAwayAndResetsTheRun) {
  StartGame();
  Game().GameStart();
  Game().AddStar(210);  // grade 3: officers on foot in the temporary root, cars under the police root
  Game().AddIncome(50);
  game::PlayerUnit* player = Game().GetPlayerUnit();
  engine::GameObject* good = scene().CreateObject("Carried Good", &player->GetStuffRoot()->transform());
  // The reference turns false once the object is destroyed, which the raw pointer could not tell.
  engine::Ref<engine::GameObject> goodRef(good);
  // Makes sure there is something to clean up; otherwise the zero counts below would prove
  // nothing.
  ASSERT_GT(player->GetPoliceRoot()->GetChildCount(), 0);

  Game().LoadStage(2, true);
  Step();
  EXPECT_FALSE(goodRef) << "the carried good goes away with the old stage";
  EXPECT_EQ(player->GetStuffRoot()->transform().GetChildCount(), 0);
  EXPECT_EQ(player->GetPoliceRoot()->GetChildCount(), 0);
  EXPECT_EQ(game::ObjectPool::Instance->GetPoolTempRoot()->GetChildCount(), 0);
  // All thirty of each kind stand idle again, so the units that were out went back into the pool
  // instead of being destroyed.
  EXPECT_EQ(game::ObjectPool::Instance->IdleCount("Prefabs/Police"), 30u);
  EXPECT_EQ(game::ObjectPool::Instance->IdleCount("Prefabs/Police Car"), 30u);
  EXPECT_EQ(Game().PoliceCount(PoliceType::HUMAN), 0u);
  EXPECT_EQ(Game().GetCrimeStar(), 0.0f);
  EXPECT_EQ(Game().GetStageIncome(), 0.0f);
  EXPECT_EQ(Game().GetStarGrade(), 0);
  EXPECT_FLOAT_EQ(Game().GetMoveSpeed(), 60.0f);
  EXPECT_EQ(scene().FindRoot("Stage 1"), nullptr);
  EXPECT_NE(scene().FindRoot("Stage 2"), nullptr);
}

TEST_F(GameManagerTest, ALoadCollectsLeftSellAreasAndSplitAreasInactiveOnesIncluded) {
  StartGame();
  Game().LoadStage(3, false);
  const auto& left = Game().GetStageLeftSellAreas();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0]->gameObject().GetName(), "Sell Area Left");
  EXPECT_EQ(left[1]->gameObject().GetName(), "Sell Area Spare");
  EXPECT_EQ(Game().GetStageSplitAreas().size(), 1u);
  ASSERT_NE(Game().GetStageEnding(), nullptr);
  EXPECT_NE(Game().GetStageIncomeRatio(), 0.0f);
  Game().LoadStage(1, false);
  // Stage 1 has no such areas, so an empty list shows that a load replaces the list of the stage
  // before instead of adding to it.
  EXPECT_TRUE(Game().GetStageLeftSellAreas().empty());
}

TEST_F(GameManagerTest, DevelopmentKeysReloadMoveBetweenStagesAndChangeStars) {
  StartGame();
  Game().LoadStage(4, false);
  struct Case {
    engine::KeyCode key;
    int stage;
    float stars;
  };
  // The rows run on from one another, starting at stage 4 without stars. E adds ten stars and Q
  // takes ten away; R reloads, D and A go one stage up or down, and 1 goes to stage 1. Each of
  // these loads clears the stars.
  const Case cases[] = {{engine::KeyCode::E, 4, 10},     {engine::KeyCode::E, 4, 20}, {engine::KeyCode::Q, 4, 10},
                        {engine::KeyCode::R, 4, 0},      {engine::KeyCode::D, 5, 0},  {engine::KeyCode::A, 4, 0},
                        {engine::KeyCode::ALPHA1, 1, 0}, {engine::KeyCode::A, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::EnumName(c.key)));
    engine::Input::PressKey(c.key);
    Step();
    // Releasing the key and stepping once more ends the press, so that the second E in a row
    // counts as a new one.
    engine::Input::ReleaseKey(c.key);
    Step();
    EXPECT_EQ(Game().GetCurrentStage(), c.stage);
    EXPECT_EQ(Game().GetCrimeStar(), c.stars);
  }
  // Stage 0 keeps its number and loads template 1.
  EXPECT_EQ(Game().GetStageObject()->GetName(), "Stage 1");
}

}  // namespace
