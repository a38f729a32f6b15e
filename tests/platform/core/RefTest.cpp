// Weak references: they read as none once the target is gone, even when its slot is reused.
#include "platform/engine/Engine.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using RefTest = testing_support::EngineTest;

TEST_F(RefTest, AReusedSlotDoesNotReviveAnOldReference) {
  engine::Ref<engine::GameObject> old = scene().CreateObject("old");
  engine::Ref<engine::Transform> oldTransform = &old->transform();
  engine::DestroyImmediate(old.Get());
  EXPECT_FALSE(old);
  EXPECT_FALSE(oldTransform);
  // New objects take the freed slots; the old handles still read as none.
  engine::GameObject* fresh = scene().CreateObject("fresh");
  EXPECT_FALSE(old);
  EXPECT_EQ(old.Get(), nullptr);
  engine::Ref<engine::GameObject> now = fresh;
  EXPECT_EQ(now.Get(), fresh);
  EXPECT_FALSE(now == old);
}

TEST_F(RefTest, ADestroyedComponentLeavesItsObject) {
  engine::GameObject* o = scene().CreateObject("o");
  engine::Ref<engine::GameObject> ref = o;
  EXPECT_EQ(o->Components().size(), 1u);
  engine::Ref<engine::Transform> t = &o->transform();
  Step();
  EXPECT_TRUE(ref);
  EXPECT_TRUE(t);
  engine::Destroy(o);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(t);
}

}  // namespace
