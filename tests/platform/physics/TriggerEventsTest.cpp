// Trigger first-touch and end-of-touch events: which pairs report, once per pair per step, and
// what volumes that are disabled, deactivated, destroyed or added in the middle of it hear.
// Each case runs alone and again on a busy street: with many still volumes far off, a step in
// which few volumes changed asks only about those, which must hear the same.
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Vec3;

std::vector<std::string> heard;
bool onABusyStreet = false;

// Writes "A+B" when A's object hears B's first touch and "A-B" for the end of it; runs an
// optional reaction after recording.
class TouchRecorder : public engine::Component {
  SS_OBJECT(TouchRecorder, engine::Component)

 public:
  std::function<void(Collider& other, bool begins)> react;

 protected:
  void OnTriggerEnter(Collider& other) override { Record(other, true); }
  void OnTriggerExit(Collider& other) override { Record(other, false); }

 private:
  void Record(Collider& other, bool begins) {
    heard.push_back(gameObject().GetName() + (begins ? "+" : "-") + other.gameObject().GetName());
    if (react) react(other, begins);
  }
};

SS_DEFINE_TYPE(TouchRecorder);

// Writes "update" in each frame's update pass, to show whether an event came in the physics
// step (before it) or later in the frame.
class UpdateRecorder : public engine::Component {
  SS_OBJECT(UpdateRecorder, engine::Component)

 protected:
  void OnUpdate() override { heard.push_back("update"); }
};

SS_DEFINE_TYPE(UpdateRecorder);

using Heard = std::vector<std::string>;

// Works on the current engine, so that a table case can run in a fresh engine of its own (fresh
// volume ids, so each pair's sides are told in creation order).
class TriggerEventsTest : public testing_support::EngineTest, public testing::WithParamInterface<bool> {
 protected:
  TriggerEventsTest() {
    heard.clear();
    onABusyStreet = GetParam();
  }

  static engine::Scene& World() { return engine::Engine::Current().GetScene(); }
  // An object with a 2×2×2 box volume and a recorder.
  static GameObject* Box(const std::string& name, Vec3 position, bool trigger, engine::Transform* parent = nullptr) {
    if (onABusyStreet && physics().VolumeCount() == 0) AddStreet();
    GameObject* o = World().CreateObject(name, parent);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetTrigger(trigger);
    o->AddComponent<TouchRecorder>();
    return o;
  }
  // Still solid volumes far down the street, apart from each other, made before the case's own.
  static void AddStreet() {
    for (int i = 0; i < 60; ++i) {
      GameObject* o = World().CreateObject("Street");
      o->transform().SetPosition({static_cast<float>(i % 3) * 10.0f, 0, 100.0f + static_cast<float>(i) * 5.0f});
      o->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    }
  }
  // What was heard during `frames` frames.
  static Heard Run(int frames = 1) {
    heard.clear();
    for (int i = 0; i < frames; ++i) engine::Engine::Current().Step(1.0f / 60.0f);
    return TakeHeard();
  }
  static Heard TakeHeard() {
    Heard out = heard;
    heard.clear();
    return out;
  }
  static engine::Physics& physics() { return engine::Physics::Current(); }
};

TEST_P(TriggerEventsTest, AMovingTriggerHearsEachTouchOnceOnBothSides) {
  GameObject* a = Box("A", {-10, 0, 0}, true);
  Box("B", {0, 0, 0}, false);
  EXPECT_EQ(Run(), Heard{});
  a->transform().SetPosition({-1.5f, 0, 0});
  EXPECT_EQ(Run(), (Heard{"A+B", "B+A"}));
  // Still inside for several steps, moving: nothing more.
  a->transform().SetPosition({0.5f, 0, 0});
  EXPECT_EQ(Run(3), Heard{});
  EXPECT_EQ(physics().ContactCount(), 1u);
  a->transform().SetPosition({10, 0, 0});
  EXPECT_EQ(Run(), (Heard{"A-B", "B-A"}));
  EXPECT_EQ(Run(3), Heard{});
  EXPECT_EQ(physics().ContactCount(), 0u);
}

TEST_P(TriggerEventsTest, OnlyPairsWithATriggerOnTwoObjectsReport) {
  struct Case {
    const char* name;
    bool aTrigger;
    bool bTrigger;
    bool sameObject;
    Heard expected;
  };
  const Case cases[] = {
      {"solid and solid", false, false, false, {}},
      {"trigger and solid", true, false, false, {"A+B", "B+A"}},
      {"solid and trigger", false, true, false, {"A+B", "B+A"}},
      {"both triggers", true, true, false, {"A+B", "B+A"}},
      {"two volumes of one object", true, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine caseEngine;
    GameObject* a = Box("A", {0, 0, 0}, c.aTrigger);
    GameObject* b = a;
    if (c.sameObject) {
      a->AddComponent<engine::SphereCollider>()->SetTrigger(c.bTrigger);
    } else {
      b = Box("B", {1, 0, 0}, c.bTrigger);
    }
    (void)b;
    EXPECT_EQ(Run(), c.expected);
    EXPECT_EQ(Run(), Heard{});
  }
}

TEST_P(TriggerEventsTest, ATriggerInsideSeveralVolumesHearsEachPairOnce) {
  Box("A", {0, 0, 0}, true);
  Box("B", {1, 0, 0}, false);
  Box("C", {0, 1, 0}, false);
  Box("D", {0, 0, 1}, true);
  Box("Far", {50, 0, 0}, false);
  Heard got = Run();
  std::sort(got.begin(), got.end());
  // D is a trigger too, so it also pairs with B and C.
  EXPECT_EQ(got, (Heard{"A+B", "A+C", "A+D", "B+A", "B+D", "C+A", "C+D", "D+A", "D+B", "D+C"}));
  EXPECT_EQ(Run(2), Heard{});
}

TEST_P(TriggerEventsTest, TurningTheTriggerFlagOffEndsTheTouchAtTheNextStep) {
  GameObject* a = Box("A", {0, 0, 0}, true);
  Box("B", {1, 0, 0}, false);
  Run();
  a->GetComponent<BoxCollider>()->SetTrigger(false);
  EXPECT_EQ(Run(), (Heard{"A-B", "B-A"}));
  a->GetComponent<BoxCollider>()->SetTrigger(true);
  EXPECT_EQ(Run(), (Heard{"A+B", "B+A"}));
}

TEST_P(TriggerEventsTest, AVolumeDestroyedWhileInsideEndsTheTouchForTheOtherSideOnly) {
  struct Case {
    const char* name;
    std::function<void(GameObject* b)> destroy;
  };
  const Case cases[] = {
      {"destroyed at the end of the frame", [](GameObject* b) { engine::Destroy(b); }},
      {"destroyed at once", [](GameObject* b) { engine::DestroyImmediate(b); }},
      {"its parent destroyed", [](GameObject* b) { engine::Destroy(b->GetParent()); }},
      {"its collider destroyed", [](GameObject* b) { engine::Destroy(b->GetComponent<BoxCollider>()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine caseEngine;
    Box("A", {0, 0, 0}, true);
    GameObject* holder = World().CreateObject("Holder");
    GameObject* b = Box("B", {1, 0, 0}, false, &holder->transform());
    Run();
    engine::Ref<GameObject> bRef = b;
    c.destroy(b);
    Heard got = TakeHeard();
    Heard later = Run(2);
    got.insert(got.end(), later.begin(), later.end());
    // Only a collider destroyed on its own leaves B's other components to hear it.
    Heard expected = {"A-B"};
    if (bRef && !bRef->IsDestroyed()) expected.push_back("B-A");
    EXPECT_EQ(got, expected);
    EXPECT_EQ(physics().ContactCount(), 0u);
  }
}

TEST_P(TriggerEventsTest, AVolumeSwitchedOffAndOnWhileOverlappingEndsAtOnceAndBeginsAtTheNextStep) {
  Box("A", {0, 0, 0}, true);
  GameObject* b = Box("B", {1, 0, 0}, false);
  Run();
  auto* collider = b->GetComponent<BoxCollider>();
  collider->SetEnabled(false);
  // B's own recorder is still enabled, so both sides hear it.
  EXPECT_EQ(TakeHeard(), (Heard{"A-B", "B-A"}));
  EXPECT_EQ(Run(), Heard{});
  collider->SetEnabled(true);
  EXPECT_EQ(TakeHeard(), Heard{});
  EXPECT_EQ(Run(), (Heard{"A+B", "B+A"}));
  EXPECT_EQ(Run(), Heard{});
}

TEST_P(TriggerEventsTest, AVolumeInAPileEndsEveryTouchWhenSwitchedOffWhateverItsPlaceAmongTheIds) {
  const std::vector<std::string> names = {"A", "B", "C", "D", "E"};
  std::vector<GameObject*> pile;
  for (const std::string& name : names) pile.push_back(Box(name, {0, 0, 0}, true));
  Run();
  ASSERT_EQ(physics().ContactCount(), 10u);
  // Each one off and on again (the ids are reused in another order), then all off from the last.
  for (size_t k = 0; k < pile.size(); ++k) {
    SCOPED_TRACE(names[k]);
    pile[k]->SetActive(false);
    Heard got = TakeHeard();
    std::sort(got.begin(), got.end());
    Heard expected;
    for (size_t i = 0; i < pile.size(); ++i) {
      if (i != k) expected.push_back(names[i] + "-" + names[k]);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(physics().ContactCount(), 6u);
    pile[k]->SetActive(true);
    EXPECT_EQ(Run().size(), 8u);
    EXPECT_EQ(physics().ContactCount(), 10u);
  }
  size_t ended = 0;
  for (size_t k = pile.size(); k-- > 0;) {
    pile[k]->SetActive(false);
    ended += TakeHeard().size();
  }
  EXPECT_EQ(ended, 10u);
  EXPECT_EQ(physics().ContactCount(), 0u);
  EXPECT_EQ(Run(), Heard{});
}

TEST_P(TriggerEventsTest, ADeactivatedObjectIsLeftSilentlyAndReturnsAtTheNextStep) {
  Box("A", {0, 0, 0}, true);
  GameObject* parent = scene().CreateObject("Parent");
  GameObject* b = Box("B", {1, 0, 0}, false, &parent->transform());
  Run();
  struct Case {
    const char* name;
    GameObject* switched;
  };
  for (const Case& c : {Case{"the object", b}, Case{"its parent", parent}}) {
    SCOPED_TRACE(c.name);
    c.switched->SetActive(false);
    EXPECT_EQ(TakeHeard(), Heard{"A-B"});
    EXPECT_EQ(Run(), Heard{});
    c.switched->SetActive(true);
    EXPECT_EQ(Run(), (Heard{"A+B", "B+A"}));
  }
}

TEST_P(TriggerEventsTest, AVolumeAddedInsideAnotherHearsTheTouchAtTheNextStep) {
  Box("A", {0, 0, 0}, true);
  Run();
  Box("B", {0.5f, 0, 0}, false);
  EXPECT_EQ(TakeHeard(), Heard{});
  EXPECT_EQ(Run(), (Heard{"A+B", "B+A"}));
}

TEST_P(TriggerEventsTest, AChildVolumeFollowsItsParentsPlacement) {
  GameObject* parent = scene().CreateObject("Parent");
  Box("C", {5, 0, 0}, true, &parent->transform());
  GameObject* b = Box("B", {0, 0, -5}, false);
  EXPECT_EQ(Run(), Heard{});
  // A quarter turn about up carries the child's offset from right to back.
  parent->transform().SetEulerAngles({0, 90, 0});
  EXPECT_EQ(Run(), (Heard{"C+B", "B+C"}));
  parent->transform().SetPosition({0, 0, 20});
  EXPECT_EQ(Run(), (Heard{"C-B", "B-C"}));
  // Scale 6 carries the child 30 back of the parent and makes its box 12 deep: from z = 45 it
  // spans 9 to 21 and misses B (6.5 to 8.5); from z = 43 it reaches down to 7.
  b->transform().SetPosition({0, 0, 7.5f});
  parent->transform().SetLocalScale({6, 6, 6});
  parent->transform().SetPosition({0, 0, 45});
  EXPECT_EQ(Run(), Heard{});
  parent->transform().SetPosition({0, 0, 43});
  EXPECT_EQ(Run(), (Heard{"C+B", "B+C"}));
}

// Volumes are placed again only when they change: moved two levels up, or resized in place.
TEST_P(TriggerEventsTest, AStillVolumeIsPlacedAgainWhenAnAncestorMovesOrItsShapeChanges) {
  GameObject* root = scene().CreateObject("Root");
  GameObject* middle = scene().CreateObject("Middle", &root->transform());
  GameObject* c = Box("C", {0, 0, 10}, true, &middle->transform());
  Box("B", {0, 0, 0}, false);
  EXPECT_EQ(Run(), Heard{});
  root->transform().SetPosition({0, 0, -9});
  EXPECT_EQ(Run(), (Heard{"C+B", "B+C"}));
  root->transform().SetPosition({0, 0, -14});
  EXPECT_EQ(Run(), (Heard{"C-B", "B-C"}));
  // C now spans z -5 to -3 around -4; grown to 10 deep it reaches B (-1 to 1).
  c->GetComponent<BoxCollider>()->SetSize({2, 2, 10});
  EXPECT_EQ(Run(), (Heard{"C+B", "B+C"}));
  c->GetComponent<BoxCollider>()->SetCenter({0, 0, -6});
  EXPECT_EQ(Run(), (Heard{"C-B", "B-C"}));
}

// A step looks only at the volumes that changed since the last one; whatever changed one, it
// must be among them.
TEST_P(TriggerEventsTest, AVolumeIsLookedAtAgainWhateverChangedItSinceTheLastStep) {
  struct Case {
    const char* name;
    std::function<void(GameObject* root, GameObject* middle, GameObject* c, GameObject* other)> change;
    Heard heard;
  };
  // C's box is 10 in front of B's and clear of it; Root is at the origin, Middle 5 in front,
  // Other 5 behind.
  auto AddTrigger = [](GameObject* o, Vec3 center) {
    auto* box = o->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    box->SetCenter(center);
  };
  auto near = [](GameObject* root) {
    root->transform().SetPosition({0, 0, -9.5f});
    Run();
  };
  const Heard touch = {"B+C", "C+B", "update"};
  const Case cases[] = {
      {"its grandparent moves",
       [](GameObject* root, GameObject*, GameObject*, GameObject*) {
         root->transform().SetPosition({0, 0, -9.5f});
       },
       touch},
      {"its grandparent moves and its place is read before the step",
       [](GameObject* root, GameObject*, GameObject* c, GameObject*) {
         root->transform().SetPosition({0, 0, -9.5f});
         (void)c->transform().GetPosition();
       },
       touch},
      {"its parent moves while it is stale already",
       [](GameObject*, GameObject* middle, GameObject* c, GameObject*) {
         c->transform().SetLocalPosition({0, 0, 5.5f});
         middle->transform().SetLocalPosition({0, 0, -5});
       },
       touch},
      {"its parent turns",
       [](GameObject*, GameObject* middle, GameObject*, GameObject*) {
         middle->transform().SetEulerAngles({0, 180, 0});
       },
       touch},
      {"it is re-parented with its local placement",
       [](GameObject*, GameObject*, GameObject* c, GameObject* other) {
         c->transform().SetParent(&other->transform(), false);
       },
       touch},
      {"it is re-parented with its world placement and its new parent moves",
       [](GameObject*, GameObject*, GameObject* c, GameObject* other) {
         c->transform().SetParent(&other->transform(), true);
         Run();
         other->transform().SetPosition({0, 0, -15});
       },
       touch},
      {"a second volume of its object moves with it",
       [AddTrigger](GameObject* root, GameObject*, GameObject* c, GameObject*) {
         AddTrigger(c, {0, 0, -6});
         Run();
         root->transform().SetPosition({0, 0, -4.5f});
       },
       touch},
      {"the first of its two volumes is switched off and its grandparent moves",
       [AddTrigger](GameObject* root, GameObject*, GameObject* c, GameObject*) {
         AddTrigger(c, {0, 0, -6});
         Run();
         c->GetComponent<BoxCollider>()->SetEnabled(false);
         root->transform().SetPosition({0, 0, -4.5f});
       },
       touch},
      {"its parent is marked for destruction while it touches",
       [near](GameObject* root, GameObject* middle, GameObject*, GameObject*) {
         near(root);
         engine::Destroy(middle);
       },
       {"B-C", "update"}},
      {"its parent is deactivated and activated again while it touches",
       [near](GameObject* root, GameObject* middle, GameObject*, GameObject*) {
         near(root);
         middle->SetActive(false);
         middle->SetActive(true);
       },
       {"B-C", "B+C", "C+B", "update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine caseEngine;
    World().CreateObject("Frame")->AddComponent<UpdateRecorder>();
    Box("B", {0, 0, 0}, false);
    GameObject* root = World().CreateObject("Root");
    GameObject* middle = World().CreateObject("Middle", &root->transform());
    middle->transform().SetLocalPosition({0, 0, 5});
    GameObject* cObject = Box("C", {0, 0, 10}, true, &middle->transform());
    GameObject* other = World().CreateObject("Other");
    other->transform().SetPosition({0, 0, -5});
    Run();
    c.change(root, middle, cObject, other);
    Heard got = TakeHeard();
    Heard step = Run();
    got.insert(got.end(), step.begin(), step.end());
    EXPECT_EQ(got, c.heard);
  }
}

TEST_P(TriggerEventsTest, HandlersMayChangeTheWorldWhileEventsAreSent) {
  struct Case {
    const char* name;
    // What A does when it hears B's first touch.
    std::function<void(GameObject* a, GameObject* c)> react;
    Heard inStep;
    Heard nextStep;
  };
  const Case cases[] = {
      {"A switches its own collider off",
       [](GameObject* a, GameObject*) { a->GetComponent<BoxCollider>()->SetEnabled(false); },
       {"A+B", "A-B"},
       {}},
      {"A is deactivated", [](GameObject* a, GameObject*) { a->SetActive(false); }, {"A+B"}, {}},
      {"A destroys C at once", [](GameObject*, GameObject* c) { engine::DestroyImmediate(c); }, {"A+B", "B+A"}, {}},
      {"A destroys itself at the end of the frame",
       [](GameObject* a, GameObject*) { engine::Destroy(a); },
       {"A+B"},
       {}},
      {"A moves C away",
       [](GameObject*, GameObject* c) {
         c->transform().SetPosition({50, 0, 0});
       },
       {"A+B", "B+A", "A+C", "C+A"},
       {"A-C", "C-A"}},
      {"A adds a volume beside itself",
       [](GameObject* a, GameObject*) {
         GameObject* d = engine::Engine::Current().GetScene().CreateObject("D");
         d->transform().SetPosition(a->transform().GetPosition());
         d->AddComponent<BoxCollider>();
         d->AddComponent<TouchRecorder>();
       },
       {"A+B", "B+A", "A+C", "C+A"},
       {"A+D", "B+D", "C+D", "D+A", "D+B", "D+C"}},
  };
  // B and C touch each other too (both triggers, faces meeting); only A's pairs and the added
  // volume's are in view.
  auto withoutBAndC = [](Heard h) {
    std::erase_if(h, [](const std::string& s) { return s == "B+C" || s == "C+B" || s == "B-C" || s == "C-B"; });
    return h;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine caseEngine;
    GameObject* a = Box("A", {0, 0, 0}, true);
    GameObject* b = Box("B", {1, 0, 0}, true);
    engine::Ref<GameObject> cRef = Box("C", {-1, 0, 0}, true);
    bool reacted = false;
    a->GetComponent<TouchRecorder>()->react = [&](Collider& other, bool begins) {
      if (!begins || reacted || &other.gameObject() != b) return;
      reacted = true;
      c.react(a, cRef.Get());
    };
    EXPECT_EQ(withoutBAndC(Run()), c.inStep);
    Heard next = withoutBAndC(Run());
    std::sort(next.begin(), next.end());
    EXPECT_EQ(next, c.nextStep);
  }
}

INSTANTIATE_TEST_SUITE_P(AloneOrOnABusyStreet, TriggerEventsTest, testing::Bool());

}  // namespace
