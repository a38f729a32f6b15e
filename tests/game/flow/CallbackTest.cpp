// The event bus's owner rules: who is called, who is skipped, and when entries go away.
#include "game/flow/Callback.h"

#include "game/support/GameTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using game::Callback;
using game::CallbackType;

// Drives one event bus through registering, raising, removing and destroying, with a vector of
// strings as the record of who was called and in what order. Actions built by Record append to
// that vector, and a test compares it after Call. Owners are real scene objects because their
// active state and lifetime decide whether an entry is called. ListenerCount is checked
// separately, since an entry can still be stored while its owner is skipped.
class CallbackTest : public game_testing::GameTest {
 protected:
  CallbackTest() { bus = scene().CreateObject("Bus")->AddComponent<Callback>(); }

  engine::GameObject* Owner(const std::string& name, engine::Transform* parent = nullptr) {
    return scene().CreateObject(name, parent);
  }
  // The action keeps its own copy of the text but points back at the fixture, so it must not be
  // called after the test ends.
  Callback::Action Record(const std::string& what) {
    return [this, what] { heard.push_back(what); };
  }

  Callback* bus = nullptr;
  std::vector<std::string> heard;
};

TEST_F(CallbackTest, RegistersItselfWhenCreatedAndLeavesTheSlotWhenDestroyed) {
  EXPECT_EQ(Callback::Instance, bus);
  // The slot has to be empty at once, with no frame stepped. The bus pointer dangles from here on.
  engine::DestroyImmediate(&bus->gameObject());
  EXPECT_EQ(Callback::Instance, nullptr);
}

TEST_F(CallbackTest, CallsOnlyOwnersThatExistAndAreThemselvesActive) {
  struct Case {
    const char* name;
    std::function<void(engine::GameObject& owner, engine::GameObject& parent)> change;
    bool called;
  };
  const Case cases[] = {
      {"active owner", [](auto&, auto&) {}, true},
      {"inactive owner", [](auto& o, auto&) { o.SetActive(false); }, false},
      {"inactive parent only", [](auto&, auto& p) { p.SetActive(false); }, true},
      {"destroy asked, not yet removed", [](auto& o, auto&) { engine::Destroy(&o); }, false},
      {"destroyed", [](auto& o, auto&) { engine::DestroyImmediate(&o); }, false},
  };
  // One bus serves all the cases, so the record is cleared each time and every case registers a
  // new owner.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    engine::GameObject* parent = Owner("Parent");
    engine::GameObject* owner = Owner("Owner", &parent->transform());
    bus->SetListener(CallbackType::ON_CHANGE_MONEY, Record("money"), owner);
    // The change comes after registration, so the owner's state has to be looked up when the event
    // is raised.
    c.change(*owner, *parent);
    bus->Call(CallbackType::ON_CHANGE_MONEY);
    EXPECT_EQ(heard.size(), c.called ? 1u : 0u);
    // The next case's registration purges this owner once it is gone.
    engine::DestroyImmediate(parent);
  }
  // Five owners registered, yet one entry is left: each registration purged the dead owner before
  // it, and nothing registered after the last.
  EXPECT_EQ(bus->ListenerCount(CallbackType::ON_CHANGE_MONEY), 1u);
}

TEST_F(CallbackTest, AnInactiveOwnerHearsAgainOnceActiveWithoutRegisteringAnew) {
  engine::GameObject* owner = Owner("Owner");
  bus->SetListener(CallbackType::ON_CHANGE_STUFF, Record("stuff"), owner);
  owner->SetActive(false);
  bus->Call(CallbackType::ON_CHANGE_STUFF);
  owner->SetActive(true);
  bus->Call(CallbackType::ON_CHANGE_STUFF);
  // One entry, not two: the event raised while the owner was inactive is dropped, not kept for
  // later.
  EXPECT_EQ(heard, std::vector<std::string>{"stuff"});
}

TEST_F(CallbackTest, RegisteringAgainReplacesTheActionInItsPlace) {
  engine::GameObject* a = Owner("A");
  engine::GameObject* b = Owner("B");
  bus->SetListener(CallbackType::ON_CHANGE_GAMESTATE, Record("a1"), a);
  bus->SetListener(CallbackType::ON_CHANGE_GAMESTATE, Record("b"), b);
  bus->SetListener(CallbackType::ON_CHANGE_GAMESTATE, Record("a2"), a);
  bus->Call(CallbackType::ON_CHANGE_GAMESTATE);
  // Replacing keeps the first place, so the order is a2, b. Removing and appending would give b,
  // a2.
  EXPECT_EQ(heard, (std::vector<std::string>{"a2", "b"}));
  EXPECT_EQ(bus->ListenerCount(CallbackType::ON_CHANGE_GAMESTATE), 2u);
}

TEST_F(CallbackTest, ADestroyedOwnerStaysUntilTheNextRegistrationOfThatKindPurgesIt) {
  engine::GameObject* gone = Owner("Gone");
  engine::GameObject* kept = Owner("Kept");
  bus->SetListener(CallbackType::ON_CHANGE_MONEY, Record("gone money"), gone);
  bus->SetListener(CallbackType::ON_CHANGE_STUFF, Record("gone stuff"), gone);
  engine::DestroyImmediate(gone);
  bus->Call(CallbackType::ON_CHANGE_MONEY);
  EXPECT_TRUE(heard.empty());
  // Raising an event skips the dead owner but does not remove its entry.
  EXPECT_EQ(bus->ListenerCount(CallbackType::ON_CHANGE_MONEY), 1u);

  bus->SetListener(CallbackType::ON_CHANGE_MONEY, Record("kept"), kept);
  // One purged and one added, so the count stays at 1.
  EXPECT_EQ(bus->ListenerCount(CallbackType::ON_CHANGE_MONEY), 1u);
  // Only the kind registered for is purged.
  EXPECT_EQ(bus->ListenerCount(CallbackType::ON_CHANGE_STUFF), 1u);
}

TEST_F(CallbackTest, RemovingOneKindKeepsTheOwnersOtherKinds) {
  engine::GameObject* owner = Owner("Owner");
  bus->SetListener(CallbackType::ON_CHANGE_MONEY, Record("money"), owner);
  bus->SetListener(CallbackType::ON_CHANGE_UPGRADE_LEVEL, Record("upgrade"), owner);
  bus->RemoveListener(CallbackType::ON_CHANGE_MONEY, owner);
  bus->RemoveListener(CallbackType::ON_CHANGE_CRIMESTAR, owner);  // never registered: nothing
  bus->Call(CallbackType::ON_CHANGE_MONEY);
  bus->Call(CallbackType::ON_CHANGE_UPGRADE_LEVEL);
  EXPECT_EQ(heard, std::vector<std::string>{"upgrade"});
}

TEST_F(CallbackTest, KindsNobodyListensToDoNothing) {
  bus->SetListener(CallbackType::ON_CHANGE_MONEY, Record("money"), Owner("Owner"));
  bus->Call(CallbackType::NONE);
  bus->Call(CallbackType::ON_CHANGE_INCOME);
  // A number with no listeners behind it must be passed over like NONE, so the lookup cannot
  // assume an entry exists.
  bus->Call(static_cast<CallbackType>(42));
  EXPECT_TRUE(heard.empty());
}

TEST_F(CallbackTest, AListenerMayRaiseAnotherKindWhileBeingCalled) {
  engine::GameObject* owner = Owner("Owner");
  bus->SetListener(
      CallbackType::ON_CHANGE_STUFF,
      [this] {
        heard.push_back("stuff");
        // Raised from inside the outer Call, so the bus must cope with a second Call before the
        // first returns.
        bus->Call(CallbackType::ON_CHANGE_MONEY);
      },
      owner);
  bus->SetListener(CallbackType::ON_CHANGE_MONEY, Record("money"), owner);
  bus->Call(CallbackType::ON_CHANGE_STUFF);
  EXPECT_EQ(heard, (std::vector<std::string>{"stuff", "money"}));
}

}  // namespace
