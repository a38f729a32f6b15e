// The object pool: handing out and taking back by resource path, delayed returns on game time,
// the template's placement restored, and the temporary-root sweep.
#include "game/services/ObjectPool.h"

#include "game/services/IObjectPoolClean.h"
#include "game/services/ObjectPoolTag.h"
#include "game/support/GameTest.h"
#include "platform/render/ui/Button.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using game::ObjectPool;

constexpr const char* kEffect = "Prefabs/Pooled Effect";

// Takes its object out of the temporary root by returning it, as a cleaner must.
class SelfCleaning : public engine::Component, public game::IObjectPoolClean {
  SS_OBJECT(SelfCleaning, engine::Component)

 public:
  void Clean() override {
    ++cleaned;
    ObjectPool::Instance->AddPool(&GetComponentInParent<game::ObjectPoolTag>()->gameObject());
  }
  static inline int cleaned = 0;
};
SS_DEFINE_TYPE(SelfCleaning);

// A cleaner that forgets to take its object out of the temporary root.
class StubbornCleaning : public engine::Component, public game::IObjectPoolClean {
  SS_OBJECT(StubbornCleaning, engine::Component)

 public:
  void Clean() override { ++cleaned; }
  static inline int cleaned = 0;
};
SS_DEFINE_TYPE(StubbornCleaning);

class ObjectPoolTest : public game_testing::GameTest {
 protected:
  // The holder of a path's idle copies (named with the path, slashes and all).
  GameObject* Holder(std::string_view path) const {
    for (const auto& child : pool->gameObject().Children()) {
      if (child->GetName() == path) return child.get();
    }
    return nullptr;
  }

  ObjectPoolTest() {
    auto holder = std::make_unique<GameObject>("ObjectPool");
    pool = holder->AddComponent<ObjectPool>();
    pool->createPools = {{true, "Prefabs/Test Money"}, {false, kEffect}};
    scene().Adopt(std::move(holder), nullptr);
    Step();  // the pool's start: the temporary root and the pre-created copies
    SelfCleaning::cleaned = 0;
  }

  ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, PreCreatesThirtyIdleCopiesOfEachPoolNotIgnored) {
  EXPECT_EQ(ObjectPool::Instance, pool);
  EXPECT_EQ(pool->IdleCount(kEffect), 30u);
  EXPECT_EQ(pool->IdleCount("Prefabs/Test Money"), 0u);
  GameObject* holder = Holder(kEffect);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->transform().GetChildCount(), 30);
  EXPECT_FALSE(holder->transform().GetChild(0)->gameObject().GetActiveSelf());
  EXPECT_NE(pool->GetPoolTempRoot(), nullptr);
  EXPECT_EQ(pool->GetPoolTempRoot()->gameObject().GetName(), "Temp");
}

TEST_F(ObjectPoolTest, AFirstUseMakesATaggedCopyAndItsReturnMakesTheHolder) {
  GameObject* copy = pool->GetPool("Prefabs/Test Human");
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->GetComponent<game::ObjectPoolTag>(), nullptr);
  EXPECT_EQ(copy->GetComponent<game::ObjectPoolTag>()->ResourcePath, "Prefabs/Test Human");
  EXPECT_EQ(Holder("Prefabs/Test Human"), nullptr);
  pool->AddPool(copy);
  EXPECT_EQ(copy->GetParent(), Holder("Prefabs/Test Human"));
  EXPECT_FALSE(copy->GetActiveSelf());
  EXPECT_EQ(pool->GetPool("Prefabs/Test Human"), copy) << "the idle copy is reused";
}

TEST_F(ObjectPoolTest, AReusedCopyComesOutAsTheTemplatePlacesItWithNothingLeftFromItsLastUse) {
  GameObject* parent = scene().CreateObject("Parent");
  parent->transform().SetPosition({50, 0, 0});
  GameObject* copy = pool->GetPool(kEffect, &parent->transform());
  copy->transform().SetLocalScale(engine::Vec3::Zero());
  copy->transform().SetLocalPosition({9, 9, 9});
  int clicks = 0;
  copy->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  pool->AddPool(copy);
  // Effects switch themselves off when they end; a reused copy plays them again.
  copy->FindChild("Glow")->SetActive(false);

  // The oldest idle copy comes first; take the queue round to this one.
  GameObject* again = nullptr;
  for (int i = 0; i < 31 && again != copy; ++i) again = pool->GetPool(kEffect, &parent->transform());
  ASSERT_EQ(again, copy);
  EXPECT_EQ(copy->GetParent(), parent);
  EXPECT_EQ(copy->transform().GetLocalScale(), (engine::Vec3{2, 2, 2}));
  EXPECT_TRUE(engine::Approximately(copy->transform().GetLocalPosition(), {0, 1, 0}));
  EXPECT_TRUE(engine::Approximately(copy->transform().GetLocalEulerAngles(), {0, 90, 0}, 1e-3f));
  EXPECT_TRUE(copy->GetActiveSelf());
  EXPECT_TRUE(copy->FindChild("Sparks")->GetActiveSelf());
  EXPECT_TRUE(copy->FindChild("Glow")->GetActiveSelf());
  EXPECT_EQ(copy->GetComponent<engine::Button>()->onClick.ListenerCount(), 0u);
}

TEST_F(ObjectPoolTest, ADelayedReturnWaitsGameTimeAndIgnoresACopyDestroyedMeanwhile) {
  GameObject* copy = pool->GetPool(kEffect);
  GameObject* doomed = pool->GetPool(kEffect);
  const size_t idle = pool->IdleCount(kEffect);
  engine::Routine later = pool->AddPool(copy, 1.2f);
  pool->AddPool(doomed, 1.2f);
  EXPECT_TRUE(later.IsRunning());
  engine::DestroyImmediate(doomed);

  Step(60, 0.01f);  // 0.6 s of game time, then frozen: nothing comes back
  engine::Time::SetTimeScale(0.0f);
  Step(100, 0.01f);
  EXPECT_TRUE(copy->GetActiveSelf());
  engine::Time::SetTimeScale(1.0f);
  Step(59, 0.01f);
  EXPECT_TRUE(copy->GetActiveSelf());
  Step(2, 0.01f);
  EXPECT_FALSE(copy->GetActiveSelf());
  EXPECT_EQ(pool->IdleCount(kEffect), idle + 1);
  EXPECT_FALSE(later.IsRunning());

  EXPECT_FALSE(pool->AddPool(pool->GetPool(kEffect), 0.0f).IsRunning()) << "a return now has no routine";
}

TEST_F(ObjectPoolTest, TheSweepReturnsTaggedObjectsDestroysOthersAndLetsCleanersCleanThemselves) {
  engine::Transform* temp = pool->GetPoolTempRoot();
  std::vector<engine::Ref<GameObject>> untagged;
  for (int i = 0; i < 3; ++i) untagged.emplace_back(scene().CreateObject("Loose", temp));
  for (int i = 0; i < 3; ++i) pool->GetPool(kEffect, temp);
  GameObject* cleaner = pool->GetPool(kEffect, temp);
  cleaner->FindChild("Glow")->AddComponent<SelfCleaning>();
  const size_t idle = pool->IdleCount(kEffect);

  pool->CleanTempRoot();
  EXPECT_EQ(temp->GetChildCount(), 0);
  for (const auto& loose : untagged) EXPECT_FALSE(loose);
  EXPECT_EQ(pool->IdleCount(kEffect), idle + 4);
  EXPECT_EQ(SelfCleaning::cleaned, 1);
}

TEST_F(ObjectPoolTest, AnObjectThatStaysUnderTheTemporaryRootDoesNotHoldUpTheSweep) {
  engine::Transform* temp = pool->GetPoolTempRoot();
  // First a copy already destroyed (it waits for the end of the frame), then a cleaner that
  // leaves its object where it is, then ordinary copies.
  engine::Destroy(pool->GetPool(kEffect, temp));
  GameObject* stubborn = pool->GetPool(kEffect, temp);
  stubborn->AddComponent<StubbornCleaning>();
  StubbornCleaning::cleaned = 0;
  std::vector<GameObject*> ordinary;
  for (int i = 0; i < 3; ++i) ordinary.push_back(pool->GetPool(kEffect, temp));

  pool->CleanTempRoot();
  EXPECT_EQ(StubbornCleaning::cleaned, 1);
  for (GameObject* copy : ordinary) EXPECT_FALSE(copy->GetActiveSelf());
  EXPECT_EQ(stubborn->GetParent(), &temp->gameObject());
  Step();
  EXPECT_EQ(temp->GetChildCount(), 1) << "only the stubborn one is left";
}

// One copy must never reach two users: a second return, or a late one from a user the copy was
// swept away from, leaves the queue as it is.
TEST_F(ObjectPoolTest, ACopyReturnedTwiceOrLateByAFormerUserStandsInItsQueueOnce) {
  GameObject* twice = pool->GetPool(kEffect);
  const size_t idle = pool->IdleCount(kEffect);
  pool->AddPool(twice);
  pool->AddPool(twice);
  EXPECT_EQ(pool->IdleCount(kEffect), idle + 1);

  // A delayed return is pending when the stage sweep takes the copy back; the next user gets it.
  while (pool->IdleCount(kEffect) > 0) pool->GetPool(kEffect);
  GameObject* effect = pool->GetPool(kEffect, pool->GetPoolTempRoot());
  pool->AddPool(effect, 0.5f);
  pool->CleanTempRoot();
  GameObject* reused = pool->GetPool(kEffect);
  ASSERT_EQ(reused, effect);
  Step(60, 0.01f);
  EXPECT_TRUE(reused->GetActiveSelf()) << "the former user's late return leaves it with its new user";
  EXPECT_EQ(pool->IdleCount(kEffect), 0u);
}

TEST_F(ObjectPoolTest, ReturningNothingADestroyedObjectOrAnUntaggedOneIsSafe) {
  pool->AddPool(nullptr);
  GameObject* loose = scene().CreateObject("Loose");
  engine::Ref<GameObject> looseRef(loose);
  pool->AddPool(loose);
  EXPECT_FALSE(looseRef) << "an object without a pool tag is destroyed";
  GameObject* copy = pool->GetPool(kEffect);
  engine::Destroy(copy);
  const size_t idle = pool->IdleCount(kEffect);
  pool->AddPool(copy);
  EXPECT_EQ(pool->IdleCount(kEffect), idle);
}

}  // namespace
