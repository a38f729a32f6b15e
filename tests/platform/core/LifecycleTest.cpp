// The component lifecycle: what fires when, exactly once, and in which order.
#include "platform/engine/Engine.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Puts recording components on small object trees, drives them through adoption, steps, activation
// and destruction, and compares the hooks that fired with the exact list expected. All recorders
// append to this one global list, so its order is the order across objects, not just within one.
// The fixture empties it before each test, and tests clear it again to look only at what a later
// action causes. The last two tests leave the list alone and check scene unloading and component
// lookup.
std::vector<std::string> events;

// Records every hook as "object:Hook".
class Recorder : public engine::Component {
  SS_OBJECT(Recorder, engine::Component)

 public:
  std::string label() const { return gameObject().GetName(); }
  // Spawns a child object with its own recorder during the first update.
  bool spawnOnUpdate = false;

 protected:
  void OnCreate() override { events.push_back(label() + ":Create"); }
  void OnEnable() override { events.push_back(label() + ":Enable"); }
  void OnStart() override { events.push_back(label() + ":Start"); }
  void OnUpdate() override {
    events.push_back(label() + ":Update");
    // The flag is cleared before the child is made, so one spawn is all that happens. The child's
    // own recorder starts with the flag off and spawns nothing in turn.
    if (spawnOnUpdate) {
      spawnOnUpdate = false;
      GameObject* child = engine::Engine::Current().GetScene().CreateObject("spawned", &transform());
      child->AddComponent<Recorder>();
    }
  }
  void OnLateUpdate() override { events.push_back(label() + ":Late"); }
  void OnDisable() override { events.push_back(label() + ":Disable"); }
  void OnDestroy() override { events.push_back(label() + ":Destroy"); }
};

SS_DEFINE_TYPE(Recorder);

class LifecycleTest : public testing_support::EngineTest {
 protected:
  // The list outlives each fixture object, so whatever an earlier test left in it must go before
  // this one records.
  LifecycleTest() { events.clear(); }

  // An off-scene tree: A with children B and C (an inactive object), each with a recorder.
  std::unique_ptr<GameObject> MakeTree() {
    auto root = std::make_unique<GameObject>("A");
    root->AddComponent<Recorder>();
    auto b = std::make_unique<GameObject>("B");
    b->AddComponent<Recorder>();
    auto c = std::make_unique<GameObject>("C");
    c->AddComponent<Recorder>();
    // C is switched off before the tree joins a scene, so adoption already meets it inactive.
    c->SetActive(false);
    // The order of appending, B then C, is the sibling order that the expected lists below depend
    // on.
    root->AppendChildOffScene(std::move(b));
    root->AppendChildOffScene(std::move(c));
    return root;
  }
};

TEST_F(LifecycleTest, EveryComponentIsCreatedBeforeAnyIsEnabledAndStartsBeforeItsFirstUpdate) {
  scene().Adopt(MakeTree(), nullptr);
  // Inactive C is created (it may register itself) but neither enabled nor started.
  EXPECT_EQ(events, (std::vector<std::string>{"A:Create", "B:Create", "C:Create", "A:Enable", "B:Enable"}));
  events.clear();
  // A step goes phase by phase, not object by object: all starts, then all updates, then all late
  // updates, with the parent ahead of its child in each.
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"A:Start", "B:Start", "A:Update", "B:Update", "A:Late", "B:Late"}));
}

TEST_F(LifecycleTest, ActivationEnablesOnceAndStartsOnlyOnce) {
  GameObject* root = scene().Adopt(MakeTree(), nullptr);
  Step();
  events.clear();
  GameObject* c = root->FindChild("C");
  c->SetActive(true);
  // The second call changes nothing, so it must not fire Enable again.
  c->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"C:Enable"}));
  // Switching off the root disables everything active below it but leaves each child's own flag
  // alone. That is why C is inactive in the hierarchy while its own flag stays true, and why it
  // comes back with the root.
  root->SetActive(false);
  EXPECT_EQ(events, (std::vector<std::string>{"C:Enable", "A:Disable", "B:Disable", "C:Disable"}));
  EXPECT_FALSE(c->GetActiveInHierarchy());
  EXPECT_TRUE(c->GetActiveSelf());
  events.clear();
  // C was enabled and disabled with no step in between, so its start is still owed and comes with
  // the next step.
  root->SetActive(true);
  Step();
  // A and B started before; only C starts now.
  EXPECT_EQ(events, (std::vector<std::string>{"A:Enable", "B:Enable", "C:Enable", "C:Start", "A:Update", "B:Update",
                                              "C:Update", "A:Late", "B:Late", "C:Late"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndWeakReferencesGoNone) {
  GameObject* root = scene().Adopt(MakeTree(), nullptr);
  Step();
  engine::Ref<GameObject> b = root->FindChild("B");
  engine::Ref<Recorder> recorder = b->GetComponent<Recorder>();
  // Destroy only marks the object: both references still resolve until the step that removes it
  // has run.
  engine::Destroy(b.Get());
  EXPECT_TRUE(b);
  EXPECT_TRUE(b->IsDestroyed());
  events.clear();
  Step();
  // A marked object runs to the end of the frame that removes it.
  EXPECT_FALSE(b);
  EXPECT_FALSE(recorder);
  // Only B is gone; the inactive C is the child that remains.
  EXPECT_EQ(root->transform().GetChildCount(), 1);
  EXPECT_NE(std::find(events.begin(), events.end(), "B:Destroy"), events.end());
}

TEST_F(LifecycleTest, DestroyImmediateDisablesThenDestroysChildrenFirst) {
  GameObject* root = scene().Adopt(MakeTree(), nullptr);
  Step();
  events.clear();
  // Disabling runs from the parent down, then destruction from the children up. C was never
  // enabled, so it gets no Disable, but it was created and therefore gets its Destroy. All this
  // happens within the call, without a step.
  engine::DestroyImmediate(root);
  EXPECT_EQ(events, (std::vector<std::string>{"A:Disable", "B:Disable", "B:Destroy", "C:Destroy", "A:Destroy"}));
  EXPECT_TRUE(scene().Roots().empty());
}

TEST_F(LifecycleTest, ObjectsMadeDuringUpdateStartNextFrameAndDoNotUpdateEarly) {
  GameObject* root = scene().CreateObject("A");
  Recorder* r = root->AddComponent<Recorder>();
  r->spawnOnUpdate = true;
  // The child is created and enabled in the middle of A's update, yet gets neither Update nor Late
  // in this frame. Its start opens the next one, ahead of every update.
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"A:Create", "A:Enable", "A:Start", "A:Update", "spawned:Create",
                                              "spawned:Enable", "A:Late"}));
  events.clear();
  Step();
  EXPECT_EQ(events,
            (std::vector<std::string>{"spawned:Start", "A:Update", "spawned:Update", "A:Late", "spawned:Late"}));
}

TEST_F(LifecycleTest, SurvivorsOutliveASceneUnload) {
  GameObject* keep = scene().CreateObject("keep");
  GameObject* drop = scene().CreateObject("drop");
  engine::Ref<GameObject> keepRef = keep;
  engine::Ref<GameObject> dropRef = drop;
  // The mark has to be set before the unload, which removes the unmarked object at once, without
  // waiting for a step.
  scene().MarkSurvive(keep);
  scene().UnloadNonSurviving();
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(dropRef);
}

TEST_F(LifecycleTest, ComponentsAreFoundOnAncestorsAndDescendantsInHierarchyOrder) {
  GameObject* root = scene().Adopt(MakeTree(), nullptr);
  GameObject* b = root->FindChild("B");
  // The search upwards begins at the object itself, so B finds its own recorder and not A's. The
  // search downwards does the same from A.
  EXPECT_EQ(b->GetComponentInParent<Recorder>()->label(), "B");
  EXPECT_EQ(root->GetComponentInChildren<Recorder>()->label(), "A");
  std::vector<Recorder*> active;
  root->GetComponentsInChildren(active);
  std::vector<Recorder*> all;
  // The second argument lets inactive objects in, which adds C to the two active ones.
  root->GetComponentsInChildren(all, true);
  ASSERT_EQ(active.size(), 2u);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2]->label(), "C");
  // Even the object the search starts from is passed over while it is inactive, unless the flag is
  // given.
  EXPECT_EQ(root->FindChild("C")->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->FindChild("C")->GetComponentInChildren<Recorder>(true)->label(), "C");
}

}  // namespace
