// The thirty stage templates as the game loads them: each has a path that curves and climbs,
// its two balance ratios, an active ending stage with its bonus tiles, landing points and score tower just beyond the
// path's end, and a street whose meshes and materials all load; and each can be played from
// the lobby through the run and the finish.
#include "game/ending/EndingObject.h"
#include "game/ending/StageHelper.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/support/GameTest.h"
#include "platform/core/Log.h"
#include "platform/motion/PathCreator.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::EndOfPathInstruction;
using engine::Vec3;
using game::GameManager;
using game::GameState;

class StageTemplatesTest : public game_testing::GameSceneTest {
 protected:
  void SetUp() override { StartGame(); }
  GameManager& Game() { return *GameManager::Instance; }

  // The path's turn (largest minus smallest heading) and climb (highest minus lowest point).
  static std::pair<float, float> TurnAndClimb(const engine::BezierPath& path) {
    // Both headings start at 0, so straight along +z always counts as part of the range: a path
    // heading between 30 and 40 degrees throughout would give a turn of 40, not 10. The heights
    // start far outside any real value, so the first sample replaces them.
    float lowYaw = 0, highYaw = 0, lowY = 1e9f, highY = -1e9f;
    // Samples every 5 units. The remainder at the end is not looked at: on a path 103 long the
    // last sample is at 100.
    for (float d = 0; d <= path.GetLength(); d += 5.0f) {
      Vec3 dir = path.GetDirectionAtDistance(d, EndOfPathInstruction::STOP);
      // The heading is 0 along +z and grows towards +x; the factor turns radians into degrees.
      float yaw = std::atan2(dir.x, dir.z) * 57.2958f;
      float y = path.GetPointAtDistance(d, EndOfPathInstruction::STOP).y;
      lowYaw = std::min(lowYaw, yaw);
      highYaw = std::max(highYaw, yaw);
      lowY = std::min(lowY, y);
      highY = std::max(highY, y);
    }
    return {highYaw - lowYaw, highY - lowY};
  }
};

TEST_F(StageTemplatesTest, EveryStageHasACurvingClimbingPathRatiosAnEndingAndAStreetThatLoads) {
  // Both sets drop duplicates, so their sizes after the loop tell how many different values the
  // stages have.
  std::set<int> lengths;
  std::set<std::pair<float, float>> ratios;
  for (int n = 1; n <= GameManager::STAGE_END; ++n) {
    SCOPED_TRACE("stage " + std::to_string(n));
    // A new capture for each stage, made before its load, so the error count further down belongs
    // to this stage alone.
    engine::LogCapture log;
    Game().LoadStage(n, false);
    engine::GameObject* stage = Game().GetStageObject();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->GetName(), "Stage " + std::to_string(n));
    const engine::BezierPath& path = stage->GetComponent<engine::PathCreator>()->GetPath();
    auto [turn, climb] = TurnAndClimb(path);
    EXPECT_GT(turn, 20.0f) << "the path curves";
    EXPECT_GT(climb, 8.0f) << "the path climbs or drops";
    const game::StageHelper* helper = stage->GetComponent<game::StageHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_GT(helper->GetIncomeRatio(), 0.0f);
    EXPECT_GT(helper->GetStarRatio(), 0.0f);

    const game::EndingObject* ending = Game().GetStageEnding();
    ASSERT_NE(ending, nullptr);
    EXPECT_FALSE(ending->bonusAreas.empty());
    EXPECT_FALSE(ending->sellStackTransform.empty());
    EXPECT_FALSE(ending->roundStackPoints.empty());
    EXPECT_GT(ending->stackObj.size(), 2u) << "a score tower";
    EXPECT_EQ(ending->moneyObj.size(), ending->stackObj.size()) << "a money block per tier";
    Vec3 pathEnd = path.GetPointAtTime(1.0f, EndOfPathInstruction::STOP);
    EXPECT_LT(engine::Distance(pathEnd, ending->GetEndPos()), 20.0f) << "the ending starts where the path ends";
    // The bonus stretch has to be long enough to run along: more than 50 units from the ending's
    // start to its end.
    EXPECT_GT(engine::Distance(ending->GetEndPos(), ending->GetBonusEndPos()), 50.0f);
    EXPECT_GT(ending->GetMoneyFirstPos().y, ending->GetMoneyPos().y) << "the runner lands on top of the first block";

    std::vector<engine::MeshRenderer*> renderers;
    // The flag takes in inactive objects too, so a missing mesh on a hidden one is also found.
    stage->GetComponentsInChildren(renderers, true);
    EXPECT_GT(renderers.size(), 30u) << "a street with houses, not a bare path";
    for (const engine::MeshRenderer* r : renderers) {
      const auto* filter = r->GetComponent<engine::MeshFilter>();
      // The filter is tested first, so a renderer without one fails the check instead of crashing
      // it.
      EXPECT_TRUE(filter && filter->GetMesh()) << r->gameObject().GetName();
      EXPECT_NE(r->GetSharedMaterial(), nullptr) << r->gameObject().GetName();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // Lengths are cut to whole units, which makes the final check stricter than plain inequality:
    // 812.3 and 812.9 would count as the same length.
    lengths.insert(static_cast<int>(path.GetLength()));
    ratios.insert({helper->GetIncomeRatio(), helper->GetStarRatio()});
  }
  EXPECT_EQ(lengths.size(), static_cast<size_t>(GameManager::STAGE_END)) << "no two stages have the same length";
  EXPECT_GE(ratios.size(), 9u);
}

TEST_F(StageTemplatesTest, EveryStagePlaysFromTheLobbyThroughTheRunAndTheFinish) {
  for (int n = 1; n <= GameManager::STAGE_END; ++n) {
    SCOPED_TRACE("stage " + std::to_string(n));
    // From the second stage on, this load comes straight out of the finish of the stage before, so
    // the loop also checks that a finished game can be loaded over.
    Game().LoadStage(n, false);
    Step();
    Game().GameStart();
    int frames = 0;
    // At 0.05 seconds a frame, 2000 frames allow 100 seconds for the run. The loop ends on any
    // change of state, a death included, so the check after it asks for ENDING in particular.
    for (; frames < 2000 && Game().GetState() == GameState::GAME; ++frames) Step(1, 0.05f);
    ASSERT_EQ(Game().GetState(), GameState::ENDING) << "the runner reaches the end of the path";
    // The finish has no state of its own to wait for here, so the switch to the END_GAME camera
    // marks its completion. The limit is 400 frames, or 20 seconds.
    for (frames = 0; frames < 400 && game::CameraManager::Instance->GetCurrentType() != game::CameraType::END_GAME;
         ++frames) {
      Step(1, 0.05f);
    }
    EXPECT_EQ(game::CameraManager::Instance->GetCurrentType(), game::CameraType::END_GAME) << "the finish completes";
  }
}

}  // namespace
