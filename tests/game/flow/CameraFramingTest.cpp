// The chase views keep the runner in frame over the whole steering range and the tower's top
// in frame with a tall stack; the lobby-to-run blend keeps him in frame all the way.
#include "game/flow/CameraFraming.h"

#include "game/flow/CameraManager.h"
#include "game/support/StealingTest.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

namespace {

using game::CameraFraming;
using game::CameraManager;
using game::CameraType;

// Projects world points through the main camera and requires them to land inside the frame while
// the runner is moved by hand. Each test calls GameStart itself, picks a view, places the runner,
// steps frames so the camera can follow, and then measures. In the measured vector x and y are
// fractions of the screen and z tells whether the point lies in front.
class CameraFramingTest : public game_testing::StealingTest {
 protected:
  void SetUp() override {
    StartGame();
    ClearStreetContent();
  }
  engine::Vec3 OnScreen(engine::Vec3 world) const {
    return CameraFraming::ScreenFraction(*CameraManager::Instance->GetMainCamera(), world);
  }
  // The runner's feet and the top of his head inside the frame, in front of the camera.
  void ExpectRunnerInFrame(const std::string& where) {
    engine::Vec3 feet = Player().transform().GetPosition();
    for (engine::Vec3 p : {feet, feet + engine::Vec3::Up() * CameraFraming::RUNNER_HEIGHT}) {
      engine::Vec3 s = OnScreen(p);
      // A point behind the camera can still project to fractions between 0 and 1, so depth is
      // checked on its own.
      EXPECT_GT(s.z, 0.0f) << where;
      EXPECT_TRUE(s.x > 0.02f && s.x < 0.98f && s.y > 0.02f && s.y < 0.98f) << where << ": at " << s.x << ", " << s.y;
    }
  }
  void SteerTo(float x) {
    // Height and forward place are kept, so only the sideways place jumps.
    engine::Vec3 p = Player().transform().GetLocalPosition();
    Player().transform().SetLocalPosition({x, p.y, p.z});
  }
};

TEST_F(CameraFramingTest, EveryChaseViewKeepsTheRunnerInFrameOverTheWholeSteeringRange) {
  Game().GameStart();
  Step(60);
  for (CameraType view : {CameraType::CRIME0, CameraType::CRIME3, CameraType::CRIME5}) {
    // A blend time of zero cuts to the view, so no mix with the previous one is measured.
    CameraManager::Instance->ActionCamChange(view, 0.0f);
    // Ending on -18 after 18 adds a jump of 36 units, the whole width at once, where the other
    // steps are 6.
    for (float x : {-18.0f, -12.0f, -6.0f, 0.0f, 6.0f, 12.0f, 18.0f, -18.0f}) {
      SteerTo(x);
      std::string where = std::string(engine::EnumName(view)) + " at x " + std::to_string(x);
      Step(1);
      ExpectRunnerInFrame(where + ", the frame after a jump across");
      Step(30);
      ExpectRunnerInFrame(where + ", settled");
    }
  }
}

TEST_F(CameraFramingTest, WithAHundredAndFiftyGoodsTheTowersTopStaysInFrame) {
  Game().GameStart();
  for (int i = 0; i < 150; ++i) Steal(game::StuffType::BAG);
  Land();
  for (CameraType view : {CameraType::CRIME0, CameraType::CRIME3}) {
    CameraManager::Instance->ActionCamChange(view, 0.0f);
    for (float x : {-18.0f, 0.0f, 18.0f}) {
      SteerTo(x);
      Step(30);
      engine::Vec3 top = OnScreen(Player().GetStuffRoot()->GetStackTop());
      std::string where = std::string(engine::EnumName(view)) + " at x " + std::to_string(x);
      // The tower's top may touch the sides of the frame but must stay under the HARD_TOP limit,
      // with 0.01 of tolerance. The runner keeps a 0.02 margin all round.
      EXPECT_TRUE(top.z > 0.0f && top.x > 0.0f && top.x < 1.0f && top.y > 0.0f &&
                  top.y <= CameraFraming::HARD_TOP + 0.01f)
          << where << ": the top at " << top.x << ", " << top.y;
      ExpectRunnerInFrame(where);
    }
  }
}

TEST_F(CameraFramingTest, TheBlendFromTheLobbyKeepsTheRunnerInFrameAllTheWay) {
  Game().GameStart();
  // Each frame is checked because both ends of a blend can be well framed while a view in between
  // is not.
  for (int frame = 0; frame < 40; ++frame) {
    Step(1);
    ExpectRunnerInFrame("frame " + std::to_string(frame) + " of the blend");
  }
}

}  // namespace
