// An access-report test: an engine, a fresh data folder, a fixed UTC clock, and helpers that run
// frames until the network has answered while measuring how long each frame took.
#pragma once

#include "platform/services/DeviceInfo.h"
#include "platform/services/HttpClient.h"
#include "platform/services/PublisherServer.h"
#include "platform/services/TempFolder.h"
#include "publisher/access/Tollbeam.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace publisher_testing {

// 2026-12-25 12:00:00 UTC.
constexpr int64_t kChristmasNoon = 1798200000;

class AccessTest : public testing_support::EngineTest {
 protected:
  AccessTest() {
    folder.UseAsDataDirectory();
    engine::DeviceInfo::SetTimeOverride(kChristmasNoon);
  }
  ~AccessTest() override {
    publisher::Tollbeam::Shutdown();
    engine::PublisherServer::SetBaseUrl("");
    engine::DeviceInfo::SetPlatformOverride(std::nullopt);
    engine::DeviceInfo::SetTimeOverride(std::nullopt);
    engine::DeviceInfo::SetAdvertising("", false);
  }

  // Frames of no time at all until no request is in flight (at most 30 s of the wall clock),
  // so retries, which wait on real time, do not move on meanwhile.
  void StepUntilAnswered() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (engine::HttpClient::Current().PendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
      TimedStep(0.0f);
    }
    TimedStep(0.0f);
  }
  // One frame; keeps the longest frame's wall-clock time.
  void TimedStep(float dt) {
    auto start = std::chrono::steady_clock::now();
    engine.Step(dt);
    longestFrame = std::max(longestFrame, std::chrono::steady_clock::now() - start);
  }

  testing_support::TempFolder folder;
  std::chrono::steady_clock::duration longestFrame{};
};

}  // namespace publisher_testing
