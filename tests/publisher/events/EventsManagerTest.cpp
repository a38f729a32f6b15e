// The events layer: stage values, events dropped (not queued) until the analytics check has
// answered, the SDKs found by name, a second manager giving way to the first, and the outbox
// that keeps events while the server is away and sends them in a batch once it is back.
#include "publisher/events/EventsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/IntegratedServices.h"
#include "publisher/ReportDrain.h"
#include "publisher/support/AccessTest.h"
#include "server/support/TestAccessServer.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using engine::AnalyticsService;
using publisher::EventsManager;
using publisher::EventTracker;

class EventsManagerTest : public publisher_testing::AccessTest {
 protected:
  EventsManagerTest() : server(folder.File("server.db")) { engine::PublisherServer::SetBaseUrl(server.BaseUrl()); }
  ~EventsManagerTest() override {
    for (std::string_view name : {engine::IntegratedServices::SOCIAL_SDK, engine::IntegratedServices::SECOND_ANALYTICS,
                                  engine::IntegratedServices::AD_MEDIATION}) {
      engine::IntegratedServices::Unregister(name);
    }
  }

  EventsManager* AddManager() { return scene().CreateObject("EventsManager")->AddComponent<EventsManager>(); }
  // Frames of no time until the analytics check has answered and the manager is ready.
  static void StepUntilReady(engine::Engine& running) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!EventsManager::instance->Tracker().IsReady() && std::chrono::steady_clock::now() < deadline) {
      running.Step(0.0f);
      std::this_thread::yield();
    }
  }
  void StepUntilChecked() { StepUntilReady(engine); }
  std::vector<std::string> StoredEvents() {
    return server.Column("SELECT name || ' ' || params FROM events ORDER BY rowid");
  }

  testing_support::TestAccessServer server;
  engine::LogCapture log;
};

TEST(EventTrackerTest, StageValuesHaveAtLeastThreeDigits) {
  struct Case {
    int stage;
    const char* value;
  };
  for (Case c : {Case{7, "Stage 007"}, Case{42, "Stage 042"}, Case{0, "Stage 000"}, Case{1234, "Stage 1234"}}) {
    EXPECT_EQ(EventTracker::StageValue(c.stage, "Stage"), c.value);
  }
}

TEST_F(EventsManagerTest, EventsBeforeTheCheckHasAnsweredAreDroppedAndLaterOnesReachTheServer) {
  EventsManager* manager = AddManager();
  manager->TryStage(1, "Stage");  // the check has not answered yet: dropped
  EXPECT_FALSE(manager->Tracker().IsReady());
  StepUntilChecked();
  EXPECT_TRUE(manager->Tracker().IsReady());
  manager->TryStage(2, "Stage");
  manager->ClearStage(2, "Stage");
  manager->LogCustomEvent("Shop", {});
  EXPECT_EQ(AnalyticsService::Current().WaitingCount(), 4);  // with the app-open event

  publisher::ReportDrain::AtLastFrame();
  EXPECT_EQ(AnalyticsService::Current().WaitingCount(), 0);
  EXPECT_EQ(StoredEvents(), (std::vector<std::string>{"app_open {}", R"(Try {"Stage":"Stage 002"})",
                                                      R"(Clear {"Stage":"Stage 002"})", "Shop {}"}));
  EXPECT_EQ(server.Column("SELECT DISTINCT user_id FROM events"),
            std::vector<std::string>{publisher::Tollbeam::CustomUserID()});
}

// Frames far faster than real time (a headless run) wait for the check: ready in the first frame
// after the start, however late the disk lets the check answer.
TEST_F(EventsManagerTest, AWaitedCheckMakesTheTrackerReadyInTheNextFrame) {
  AnalyticsService::Current().SetWaitForCheck(true);
  EventsManager* manager = AddManager();
  manager->TryStage(1, "Stage");  // the ready step runs in a frame: still dropped
  Step(1, 0.0f);
  EXPECT_TRUE(manager->Tracker().IsReady());
  manager->TryStage(2, "Stage");
  EXPECT_EQ(AnalyticsService::Current().WaitingCount(), 2);  // with the app-open event
}

TEST_F(EventsManagerTest, TheOutboxKeepsEventsWhileTheServerIsAwayAndAcrossARestart) {
  engine::PublisherServer::SetBaseUrl("http://127.0.0.1:1");
  EventsManager* manager = AddManager();
  StepUntilChecked();
  manager->TryStage(3, "Stage");
  Step(1, 5.0f);
  StepUntilAnswered();
  EXPECT_EQ(AnalyticsService::Current().WaitingCount(), 2);

  // A new start of the game (a new engine) finds them in the outbox and sends them.
  engine::Destroy(&manager->gameObject());
  Step();
  {
    engine::Engine restarted;
    engine::PublisherServer::SetBaseUrl(server.BaseUrl());
    restarted.GetScene().CreateObject("EventsManager")->AddComponent<EventsManager>();
    StepUntilReady(restarted);
    publisher::ReportDrain::AtLastFrame();
    EXPECT_EQ(AnalyticsService::Current().WaitingCount(), 0);
  }
  EXPECT_EQ(server.Column("SELECT name FROM events ORDER BY rowid"),
            (std::vector<std::string>{"app_open", "Try", "app_open"}));
}

TEST_F(EventsManagerTest, AnOutboxThatCannotBeOpenedLeavesTheTrackerNotReady) {
  std::filesystem::create_directories(folder.File("analytics-outbox.db"));
  EventsManager* manager = AddManager();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!log.Contains("[TT] Could not resolve") && std::chrono::steady_clock::now() < deadline) Step(1, 0.0f);
  EXPECT_TRUE(log.Contains("[TT] Could not resolve all analytics dependencies"));
  manager->TryStage(1, "Stage");
  EXPECT_FALSE(manager->Tracker().IsReady());
  EXPECT_EQ(AnalyticsService::Current().WaitingCount(), 0);
}

TEST_F(EventsManagerTest, IntegratedSdksAreStartedByNameAndAbsentOnesAreReported) {
  AddManager();
  EXPECT_TRUE(log.Contains("[TT] The social SDK failed to initialize"));
  EXPECT_TRUE(log.Contains("is not integrated"));
  engine::Destroy(&EventsManager::instance->gameObject());
  Step();

  int activations = 0;
  bool socialStarted = false;
  int secondStarts = 0;
  engine::IntegratedService social;
  social.isInitialized = [&] { return socialStarted; };
  social.initialize = [&](std::function<void()> done) {
    socialStarted = true;
    done();
  };
  social.activateApp = [&] { ++activations; };
  engine::IntegratedServices::Register(engine::IntegratedServices::SOCIAL_SDK, social);
  engine::IntegratedService second;
  second.staticInitialize = [&] { ++secondStarts; };
  engine::IntegratedServices::Register(engine::IntegratedServices::SECOND_ANALYTICS, second);

  AddManager();
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(secondStarts, 1);
  scene().BroadcastPause(true);
  EXPECT_EQ(activations, 1);
  scene().BroadcastPause(false);
  EXPECT_EQ(activations, 2);
}

TEST_F(EventsManagerTest, PaidImpressionsOfTheThreeAdKindsAreTrackedOnceReady) {
  std::vector<std::string> kinds;
  std::vector<engine::AdRevenueHandler> handlers;
  engine::IntegratedService ads;
  ads.subscribeRevenuePaid = [&](std::string_view kind, engine::AdRevenueHandler handler) {
    kinds.emplace_back(kind);
    handlers.push_back(std::move(handler));
    return true;
  };
  engine::IntegratedServices::Register(engine::IntegratedServices::AD_MEDIATION, ads);
  AddManager();
  StepUntilChecked();
  EXPECT_EQ(kinds, (std::vector<std::string>{"Interstitial", "Rewarded", "Banner"}));
  EXPECT_TRUE(log.Contains("[TT] Add event hander BN"));
  handlers[1]("rv-unit", {"NetworkA", "upgrade", 0.0125});
  publisher::ReportDrain::AtLastFrame();
  EXPECT_EQ(server.Column("SELECT params FROM events WHERE name = 'ad_impression'"),
            std::vector<std::string>{
                R"({"ad_network":"NetworkA","ad_unit_id":"rv-unit","placement":"upgrade","value":"0.012500"})"});

  // The SDK outlives the manager: a late impression is ignored, not sent to a dead tracker.
  engine::Destroy(&EventsManager::instance->gameObject());
  Step();
  handlers[0]("late-unit", {"NetworkA", "death", 0.01});
  EXPECT_EQ(AnalyticsService::Current().WaitingCount(), 0);
}

TEST_F(EventsManagerTest, ASecondManagerDestroysItselfAndLeavesTheFirstInCharge) {
  EventsManager* first = AddManager();
  engine::Ref<EventsManager> second = AddManager();
  Step();
  EXPECT_EQ(EventsManager::instance, first);
  EXPECT_FALSE(second);
  EXPECT_EQ(scene().Roots().size(), 1u);
}

}  // namespace
