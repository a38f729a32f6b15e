// The test programs' main: quiet engine logs unless a test captures them.
#include "platform/core/Log.h"
#include "platform/services/PublisherServer.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
#ifdef SS_TESTS_WITHOUT_PUBLISHER_SERVER
  // The game's own tests load the whole game scene, publisher services included; they must
  // neither post to a server nor depend on the network's timing.
  engine::PublisherServer::SetEnabled(false);
#endif
  return RUN_ALL_TESTS();
}
