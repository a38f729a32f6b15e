// The run HUD sits along the top edge: none of its boxes covers the road ahead of the runner
// (where the next pedestrians, goods and gate signs come) in any chase view.
#include "game/flow/CameraManager.h"
#include "game/support/StealingTest.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::CameraManager;
using game::CameraType;

class HudLayoutTest : public game_testing::StealingTest {};

TEST_F(HudLayoutTest, TheHudBoxesLeaveTheRoadAheadClearInEveryChaseView) {
  StartGame();
  ClearStreetContent();
  Game().GameStart();
  Step(60);
  engine::GameObject* canvas = engine::Engine::Current().GetScene().FindRoot("Canvas");
  ASSERT_NE(canvas, nullptr);
  const char* boxes[] = {"Money", "Game/Stars/Back", "Value"};
  // The street 10 to 100 units ahead, across its width, from the ground to a gate sign's top.
  constexpr float kSignTop = 8.0f;
  for (CameraType view : {CameraType::CRIME0, CameraType::CRIME3}) {
    CameraManager::Instance->ActionCamChange(view, 0.0f);
    Step(1);
    const engine::Camera& camera = *CameraManager::Instance->GetMainCamera();
    const engine::Transform& root = *Player().GetPathRoot();
    for (const char* name : boxes) {
      engine::GameObject* box = canvas->FindChild(name);
      ASSERT_NE(box, nullptr) << name;
      engine::Rect rect = box->GetComponent<engine::RectTransform>()->GetWorldRect();
      for (float ahead = 10.0f; ahead <= 100.0f; ahead += 10.0f) {
        for (float x = -20.0f; x <= 20.0f; x += 5.0f) {
          for (float height : {0.0f, kSignTop}) {
            engine::Vec3 s = camera.WorldToScreenPoint(root.TransformPoint({x, height, ahead}));
            EXPECT_FALSE(rect.Contains({s.x, s.y})) << name << " covers the road " << ahead << " ahead at x " << x
                                                    << ", height " << height << " in " << engine::EnumName(view);
          }
        }
      }
    }
  }
}

}  // namespace
