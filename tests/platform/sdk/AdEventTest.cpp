// An ad event's handlers: called in the order they were added, each once a raise; a handler
// may remove itself or another, or add one, while the event is raised; a connection outlives
// its event safely.
#include "platform/sdk/AdEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using engine::AdConnection;
using engine::AdEvent;

TEST(AdEventTest, HandlersThatChangeTheListWhileRaisedLeaveTheOthersCalledOnceInOrder) {
  AdEvent<int> event;
  std::vector<int> calls;
  std::vector<AdConnection> connections;
  std::optional<AdConnection> added;
  connections.push_back(event.Add([&](int v) { calls.push_back(10 + v); }));
  // The second removes itself (its own callable is gone while it still runs) and the fourth.
  connections.push_back(event.Add([&](int v) {
    calls.push_back(20 + v);
    connections[1].Disconnect();
    connections[3].Disconnect();
  }));
  // The third adds a handler: it is called from the next raise on, not in this one.
  connections.push_back(event.Add([&](int v) {
    calls.push_back(30 + v);
    if (!added) added = event.Add([&](int w) { calls.push_back(50 + w); });
  }));
  connections.push_back(event.Add([&](int v) { calls.push_back(40 + v); }));

  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<int>{11, 21, 31}));
  calls.clear();
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<int>{12, 32, 52}));
  calls.clear();
  added.reset();
  connections.clear();
  event.Raise(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(event.HasHandlers());
}

TEST(AdEventTest, AConnectionThatOutlivesItsEventDisconnectsQuietly) {
  auto event = std::make_unique<AdEvent<>>();
  int calls = 0;
  AdConnection connection = event->Add([&] { ++calls; });
  AdConnection moved = std::move(connection);
  event->Raise();
  event.reset();
  moved.Disconnect();
  connection.Disconnect();
  EXPECT_EQ(calls, 1);
}

}  // namespace
