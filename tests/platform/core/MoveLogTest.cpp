// The move log: which watched transforms list themselves, once, and when they leave it.
#include "platform/core/MoveLog.h"
#include "platform/engine/Engine.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::MoveLog;
using engine::Transform;

// Watches transforms with a MoveLog, changes them or the objects above them, and compares what the
// log then hands out. Taken turns each entry into a name and tag and empties the log on the way,
// so a second call shows whether anything was listed twice or left behind. The first test runs a
// table of single changes, each in a world of its own; the second follows two transforms through
// repeated watching, unwatching and destruction.
class MoveLogTest : public testing_support::EngineTest {
 protected:
  // The names and tags of the listed transforms, in the order they listed themselves.
  static std::vector<std::string> Taken(MoveLog& log) {
    std::vector<std::string> names;
    log.Take([&](Transform& t, int32_t tag) { names.push_back(t.gameObject().GetName() + ":" + std::to_string(tag)); });
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(MoveLogTest, AWatchedTransformListsItselfOnceForWhateverMovedItOrItsObject) {
  struct Case {
    const char* name;
    std::function<void(GameObject& root, GameObject& middle, GameObject& leaf, GameObject& other)> change;
    Names listed;
  };
  const Case cases[] = {
      {"it moves", [](GameObject&, GameObject&, GameObject& leaf, GameObject&) { leaf.transform().SetLocalPosition({1, 0, 0}); },
       {"Leaf:7"}},
      {"its grandparent turns",
       [](GameObject& root, GameObject&, GameObject&, GameObject&) { root.transform().SetEulerAngles({0, 30, 0}); },
       {"Leaf:7"}},
      {"its parent is resized, then read, then its grandparent moves",
       [](GameObject& root, GameObject& middle, GameObject& leaf, GameObject&) {
         // The resize makes the leaf stale, the read renews it, and the root's move makes it stale
         // again. Two separate changes must still leave a single entry.
         middle.transform().SetLocalScale({2, 2, 2});
         (void)leaf.transform().GetPosition();
         root.transform().SetPosition({0, 0, 5});
       },
       {"Leaf:7"}},
      {"its parent moves while it is stale already",
       [](GameObject&, GameObject& middle, GameObject& leaf, GameObject&) {
         // The leaf is listed by its own move first, so the parent's move must not list it again.
         leaf.transform().SetLocalPosition({1, 0, 0});
         middle.transform().SetPosition({0, 0, 5});
       },
       {"Leaf:7"}},
      {"it is re-parented", [](GameObject&, GameObject&, GameObject& leaf, GameObject& other) { leaf.transform().SetParent(&other.transform()); },
       {"Leaf:7"}},
      {"its parent is deactivated", [](GameObject&, GameObject& middle, GameObject&, GameObject&) { middle.SetActive(false); },
       {"Leaf:7"}},
      {"its grandparent is marked for destruction",
       [](GameObject& root, GameObject&, GameObject&, GameObject&) { engine::Destroy(&root); },
       {"Leaf:7"}},
      {"an unwatched object moves", [](GameObject&, GameObject&, GameObject&, GameObject& other) { other.transform().SetPosition({3, 0, 0}); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh engine, so no case sees what an earlier one moved, switched off or
    // marked.
    engine::Engine caseEngine;
    engine::Scene& world = caseEngine.GetScene();
    GameObject* root = world.CreateObject("Root");
    GameObject* middle = world.CreateObject("Middle", &root->transform());
    GameObject* leaf = world.CreateObject("Leaf", &middle->transform());
    GameObject* other = world.CreateObject("Other");
    MoveLog log;
    (void)leaf->transform().GetPosition();
    // The leaf was read just before, so its world values are up to date and only the change below
    // can list it. The tag 7 comes back in the expected "Leaf:7".
    log.Watch(leaf->transform(), 7);
    c.change(*root, *middle, *leaf, *other);
    EXPECT_EQ(Taken(log), c.listed);
    // Taking emptied the log, and with no new change it stays empty.
    EXPECT_EQ(Taken(log), Names{});
    // The leaf still exists even where its grandparent was marked for destruction, because no step
    // has run since. The watch ends while both the log and the transform are alive.
    log.Unwatch(leaf->transform());
  }
}

TEST_F(MoveLogTest, WatchesAreCountedAndAGoneTransformLeavesTheLog) {
  MoveLog log;
  GameObject* a = scene().CreateObject("A");
  GameObject* b = scene().CreateObject("B");
  log.Watch(a->transform(), 1);
  log.Watch(b->transform(), 2);
  // A second watch leaves the watcher to find what it watches on the transform.
  log.Watch(b->transform(), 3);
  // A moves first and is listed first. B has two watches with different tags, yet gets one entry,
  // with kSeveral in place of 2 or 3.
  a->transform().SetPosition({1, 0, 0});
  b->transform().SetPosition({1, 0, 0});
  EXPECT_EQ(Taken(log), (Names{"A:1", "B:" + std::to_string(MoveLog::kSeveral)}));
  // One of two watches off: still watched. The last off: no longer listed, even if listed.
  log.Unwatch(b->transform());
  b->transform().SetPosition({2, 0, 0});
  // With one watch left the tag is still kSeveral; it does not go back to a single watcher's
  // number.
  EXPECT_EQ(Taken(log), (Names{"B:" + std::to_string(MoveLog::kSeveral)}));
  b->transform().SetPosition({3, 0, 0});
  // B is listed at this point, and ending its last watch withdraws that entry. Its later move to 4
  // adds none.
  log.Unwatch(b->transform());
  a->transform().SetPosition({2, 0, 0});
  b->transform().SetPosition({4, 0, 0});
  // A is destroyed while watched and listed, with no Unwatch before. Its entry must go with it, or
  // Take would hand out a transform that no longer exists.
  engine::DestroyImmediate(a);
  EXPECT_EQ(Taken(log), Names{});
}

}  // namespace
