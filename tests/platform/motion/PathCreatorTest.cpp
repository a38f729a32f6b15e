// The path component: loading its designer data from a template, the world-space path it
// gives, and rebuilding when the data or the object's placement changes.
#include "platform/motion/PathCreator.h"

#include "platform/data/Prefab.h"
#include "platform/engine/Engine.h"
#include "support/EngineTest.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ExpectNear;

using engine::EndOfPathInstruction;
using engine::PathCreator;
using engine::Quat;
using engine::Vec3;

class PathCreatorTest : public testing_support::EngineTest {
 protected:
  // The template: a straight 100 units along its own z, then a quarter circle of radius 50
  // towards its x; placed at (10, 0, 0) and turned 90 degrees, so its z is the world's x.
  PathCreator& LoadPath() {
    const auto* prefab = engine::Resources::Get<engine::Prefab>("Prefabs/Test Path");
    EXPECT_NE(prefab, nullptr);
    engine::GameObject* object = prefab->Instantiate();
    return *object->GetComponent<PathCreator>();
  }
};

TEST_F(PathCreatorTest, ATemplateCarriesItsPathAndTheComponentGivesItInWorldSpace) {
  engine::LogCapture log;
  PathCreator& creator = LoadPath();
  EXPECT_EQ(log.Lines().size(), 0u);
  ASSERT_EQ(creator.GetControlPoints().size(), 3u);
  ExpectNear(creator.GetControlPoints()[1].outHandle, {0, 0, 27.614237f}, 1e-5f);
  EXPECT_EQ(creator.GetSpacing(), 2.0f);
  EXPECT_FALSE(creator.IsClosed());

  const engine::BezierPath& path = creator.GetPath();
  EXPECT_NEAR(path.GetLength(), 100.0f + engine::kPi * 25.0f, 0.2f);
  ExpectNear(path.GetPointAtTime(0), {10, 0, 0}, 1e-3f);
  ExpectNear(path.GetPointAtDistance(60), {70, 0, 0}, 1e-3f);
  ExpectNear(path.GetPointAtTime(1), {160, 0, -50}, 1e-3f);
  ExpectNear(path.GetPointAtDistance(1000, EndOfPathInstruction::STOP), {160, 0, -50}, 1e-3f);
  EXPECT_TRUE(engine::Approximately(path.GetRotationAtDistance(50), Quat::Euler(0, 90, 0)));
  EXPECT_TRUE(engine::Approximately(path.GetRotationAtTime(1), Quat::Euler(0, 180, 0), 0.1f));
}

TEST_F(PathCreatorTest, ThePathFollowsChangesToItsDataAndToThePlacementOfItsObject) {
  PathCreator& creator = LoadPath();
  creator.transform().SetPosition({0, 5, 0});
  ExpectNear(creator.GetPath().GetPointAtDistance(60), {60, 5, 0}, 1e-3f);

  creator.SetControlPoints({{{0, 0, 0}, {}, {}}, {{0, 0, 10}, {}, {}}});
  EXPECT_NEAR(creator.GetPath().GetLength(), 10.0f, 1e-3f);
  creator.SetClosed(true);
  EXPECT_NEAR(creator.GetPath().GetLength(), 20.0f, 1e-3f);
  creator.SetSpacing(0.5f);
  EXPECT_EQ(creator.GetPath().VertexCount(), 41u);
}

TEST_F(PathCreatorTest, APathWithTooFewPointsIsReportedAndAnswersWithItsOnePoint) {
  engine::LogCapture log;
  engine::GameObject* object = scene().CreateObject("Stage 9");
  PathCreator* creator = object->AddComponent<PathCreator>();
  creator->SetControlPoints({{{1, 2, 3}, {}, {}}});
  EXPECT_EQ(log.Lines().size(), 0u);
  ExpectNear(creator->GetPath().GetPointAtDistance(10), {1, 2, 3}, 0);
  ExpectNear(creator->GetPath().GetPointAtTime(0.5f), {1, 2, 3}, 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("[Path] 'Stage 9' has 1 control points"));
}

}  // namespace
