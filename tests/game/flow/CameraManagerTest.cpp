// The camera director: a switch moves the live camera and the rig's blend; asking for the live
// camera again changes nothing.
#include "game/flow/CameraManager.h"

#include "game/support/GameTest.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using engine::BlendStyle;
using game::CameraManager;
using game::CameraType;

// Builds a camera rig by hand and checks what a switch leaves behind: which child object is
// active, which type the director reports and which blend the brain holds. The live camera is the
// one whose object is active, so Active should list exactly one index. Everything is read straight
// after the switch, without stepping a frame.
class CameraManagerTest : public game_testing::GameTest {
 protected:
  // A rig as the scene holds it: seven virtual cameras, the first one active, and a brain.
  CameraManagerTest() {
    // The tree is completed off the scene and adopted last, so the director already has its
    // cameras and brain when it enters.
    auto root = std::make_unique<engine::GameObject>("Cameras");
    director = root->AddComponent<CameraManager>();
    brain = root->AddComponent<engine::CameraBrain>();
    brain->SetDefaultBlend(BlendStyle::LINEAR, 9.0f);
    for (int i = 0; i < game::kCameraTypeCount; ++i) {
      auto child = std::make_unique<engine::GameObject>(std::string(engine::EnumName(static_cast<CameraType>(i))));
      cams[static_cast<size_t>(i)] = child->AddComponent<engine::VirtualCamera>();
      child->SetActive(i == 0);
      // The list follows the enum's order, so a camera's index equals its type's number.
      director->virtualCameras.emplace_back(cams[static_cast<size_t>(i)]);
      root->AppendChildOffScene(std::move(child));
    }
    director->cameraBrain = brain;
    scene().Adopt(std::move(root), nullptr);
  }

  std::vector<int> Active() const {
    std::vector<int> active;
    for (size_t i = 0; i < cams.size(); ++i) {
      if (cams[i]->gameObject().GetActiveSelf()) active.push_back(static_cast<int>(i));
    }
    return active;
  }

  CameraManager* director = nullptr;
  engine::CameraBrain* brain = nullptr;
  std::array<engine::VirtualCamera*, game::kCameraTypeCount> cams{};
};

TEST_F(CameraManagerTest, ASwitchHandsOverTheLiveCameraWithTheAskedBlend) {
  EXPECT_EQ(CameraManager::Instance, director);
  director->ActionCamChange(CameraType::LOBBY, 0.0f, BlendStyle::EASE_OUT);
  EXPECT_EQ(Active(), std::vector<int>{3});
  EXPECT_EQ(director->GetCurrentType(), CameraType::LOBBY);
  EXPECT_EQ(director->GetCurrentVirtualCamera(), cams[3]);
  // A time of zero counts as a cut, even though EASE_OUT was asked for.
  EXPECT_TRUE(brain->defaultBlend.IsCut());

  // With the type alone, the switch leaves a half-second EASE_OUT blend.
  director->ActionCamChange(CameraType::CRIME3);
  EXPECT_EQ(Active(), std::vector<int>{1});
  EXPECT_EQ(brain->defaultBlend.style, BlendStyle::EASE_OUT);
  EXPECT_FLOAT_EQ(brain->defaultBlend.time, 0.5f);
  EXPECT_EQ(director->GetVirtualCamera(CameraType::END_GAME), cams[6]);
}

TEST_F(CameraManagerTest, AskingForTheLiveCameraChangesNothingEvenWithAnotherBlend) {
  director->ActionCamChange(CameraType::CRIME0, 0.3f, BlendStyle::LINEAR);
  EXPECT_EQ(Active(), std::vector<int>{0});
  EXPECT_EQ(brain->defaultBlend.style, BlendStyle::LINEAR);
  // The 9 seconds come from the fixture. The request asked for 0.3, so finding 9 proves the blend
  // was not touched.
  EXPECT_FLOAT_EQ(brain->defaultBlend.time, 9.0f);
}

TEST_F(CameraManagerTest, AViewWithoutACameraIsReportedAndTheLiveCameraStays) {
  engine::LogCapture log;
  // Leaves indices 0 to 4, so END_GAME at 6 is past the end, while -1 below falls off the other
  // side. Each logs one error.
  director->virtualCameras.resize(5);
  director->ActionCamChange(CameraType::END_GAME);
  director->ActionCamChange(static_cast<CameraType>(-1));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_EQ(Active(), std::vector<int>{0});
  EXPECT_EQ(director->GetCurrentType(), CameraType::CRIME0);
}

}  // namespace
