// Scene files: roots referring to each other, the build order, and survivors.
#include "platform/data/SceneManager.h"

#include "platform/engine/Engine.h"
#include "support/EngineTest.h"
#include "support/FieldSample.h"

#include <gtest/gtest.h>

namespace {

using SceneManagerTest = testing_support::EngineTest;

TEST_F(SceneManagerTest, LoadsByBuildIndexAndKeepsSurvivors) {
  engine::GameObject* pool = scene().CreateObject("Pool");
  scene().MarkSurvive(pool);
  engine::Ref<engine::GameObject> poolRef = pool;
  ASSERT_TRUE(engine::SceneManager::Current().LoadScene(0));
  EXPECT_EQ(engine::SceneManager::Current().ActiveScene(), "Scenes/First");
  engine::GameObject* manager = scene().FindRoot("Manager");
  ASSERT_NE(manager, nullptr);
  // A reference from one root to another starts with the root's name.
  EXPECT_EQ(manager->GetComponent<testing_support::FieldSample>()->target.Get(), scene().FindRoot("Runner"));
  ASSERT_TRUE(engine::SceneManager::Current().LoadScene(1));
  EXPECT_EQ(scene().FindRoot("Manager"), nullptr);
  EXPECT_TRUE(poolRef);
}

}  // namespace
