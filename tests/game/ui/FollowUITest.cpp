// A screen element glued to a world object: the offset turns with the target, and without a
// target the element stays where it is.
#include "game/ui/FollowUI.h"

#include "game/flow/CameraManager.h"
#include "game/support/GameTest.h"

#include <gtest/gtest.h>

namespace {

// Compares the element's place with the main camera's own projection of a world point, so no pixel
// numbers are fixed for the target test. The offset and the turn are followed by a Step before the
// check, and the expected point is projected after that step, with the camera as it then stands.
class FollowUITest : public game_testing::GameSceneTest {
 protected:
  engine::Vec3 Screen(engine::Vec3 world) const {
    engine::Vec3 p = game::CameraManager::Instance->GetMainCamera()->WorldToScreenPoint(world);
    return {p.x, p.y, 0};
  }
};

TEST_F(FollowUITest, TheOffsetIsTakenInTheTargetsOwnAxesAsItTurns) {
  StartGame();
  engine::GameObject* target = scene().CreateObject("Target");
  target->transform().SetPosition({2, 1, 10});
  auto* marker = scene().CreateObject("Marker")->AddComponent<game::FollowUI>();
  marker->SetTarget(&target->transform());
  marker->targetWorldOffset = {0, 0, 5};
  Step();
  EXPECT_TRUE(engine::Approximately(marker->transform().GetPosition(), Screen({2, 1, 15}), 1e-2f));
  // Yaw of 90 degrees carries the offset (0, 0, 5) onto x, giving 2 + 5 = 7; an offset in world
  // axes would stay at (2, 1, 15).
  target->transform().SetRotation(engine::Quat::Euler(0, 90, 0));
  Step();
  EXPECT_TRUE(engine::Approximately(marker->transform().GetPosition(), Screen({7, 1, 10}), 1e-2f));
}

TEST_F(FollowUITest, WithoutATargetTheElementKeepsItsPlace) {
  StartGame();
  auto* marker = scene().CreateObject("Marker")->AddComponent<game::FollowUI>();
  marker->transform().SetPosition({40, 50, 0});
  Step(3);
  EXPECT_EQ(marker->transform().GetPosition(), (engine::Vec3{40, 50, 0}));
}

}  // namespace
