// The splash: the background load with held activation, the hand-over and the clean-up.
#include "game/support/GameTest.h"
#include "platform/core/Log.h"
#include "platform/data/SceneManager.h"
#include "platform/engine/Engine.h"
#include "publisher/AsyncSceneTransfer.h"
#include "publisher/DontDestroyObj.h"
#include "publisher/QuorvaneSplash.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using publisher::AsyncSceneTransfer;
using publisher::QuorvaneSplash;

// The fixtures' build order holds "Scenes/First" and "Scenes/Second".
class SplashTest : public game_testing::GameTest {
 protected:
  SplashTest() { engine.GetSceneManager().LoadScene("Scenes/First"); }

  QuorvaneSplash* MakeSplash(int sceneIndex) {
    engine::GameObject* object = scene().CreateObject("Splash");
    transfer = object->AddComponent<AsyncSceneTransfer>();
    // Set before the first Step, which is when the transfer reads the index and starts its load.
    transfer->sceneIndex = sceneIndex;
    auto made = std::make_unique<QuorvaneSplash>();
    made->_sceneTransfer = transfer;
    QuorvaneSplash* splash = made.get();
    object->AddComponent(std::move(made));
    return splash;
  }

  AsyncSceneTransfer* transfer = nullptr;
};

TEST_F(SplashTest, TheGameSceneLoadsBehindTheSplashAndBecomesActiveOnlyWhenTheFadeSaysSo) {
  QuorvaneSplash* splash = MakeSplash(1);
  splash->OnFadeComplete();  // before the load has started: nothing
  Step();
  ASSERT_NE(transfer->asyncOp, nullptr);
  // However many frames pass, the load is held short of activation: the first scene stays active
  // and the operation is not done.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(engine.GetSceneManager().ActiveScene(), "Scenes/First");
  EXPECT_FALSE(transfer->asyncOp->IsDone());

  splash->OnFadeComplete();
  // The fade only lets the activation go ahead; the scene changes during this frame.
  Step();
  EXPECT_EQ(engine.GetSceneManager().ActiveScene(), "Scenes/Second");
  EXPECT_TRUE(transfer->asyncOp->IsDone());
  EXPECT_EQ(transfer->asyncOp->Progress(), 1.0f);
  ASSERT_NE(scene().FindRoot("Splash"), nullptr);  // the splash stays over the new scene

  splash->DestroyCanvas();
  Step();
  EXPECT_EQ(scene().FindRoot("Splash"), nullptr);
}

TEST_F(SplashTest, ASceneIndexOutsideTheBuildOrderIsReportedAndNothingLoads) {
  // The build order holds two scenes, 0 and 1, so these are the nearest values outside it on
  // either side.
  for (int index : {-1, 2}) {
    // A new capture for each index, so that the count of one exception belongs to this round
    // alone.
    engine::LogCapture log;
    MakeSplash(index);
    Step();
    EXPECT_TRUE(log.Contains("Invalid scene is selected!")) << index;
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 1u) << index;
    EXPECT_EQ(transfer->asyncOp, nullptr) << index;
    // Leaves no splash behind for the next round. The member pointer is stale from here until
    // MakeSplash sets it again.
    engine::DestroyImmediate(&transfer->gameObject());
  }
}

TEST_F(SplashTest, AMarkedObjectOutlivesASceneLoad) {
  scene().CreateObject("Kept")->AddComponent<publisher::DontDestroyObj>();
  // The unmarked object shows that the load really does clear the scene, without which the
  // survival of the other would prove nothing.
  scene().CreateObject("Gone");
  engine.GetSceneManager().LoadScene("Scenes/Second");
  EXPECT_NE(scene().FindRoot("Kept"), nullptr);
  EXPECT_EQ(scene().FindRoot("Gone"), nullptr);
}

}  // namespace
