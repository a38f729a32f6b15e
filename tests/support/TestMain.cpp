// The test programs' main: quiet engine logs unless a test captures them.
#include <gtest/gtest.h>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  return RUN_ALL_TESTS();
}
