// The daily access report against a real access server on a free port: install, then access;
// the once-a-day rule on phones and the "TEST" rule here; retries at 3, 6 and 9 s of real time
// (the clock driven by hand); tracking and the idfa; and servers that hang or fail without ever
// holding up a frame.
#include "publisher/access/Tollbeam.h"

#include <cstdlib>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/Log.h"
#include "platform/services/KeyValueStore.h"
#include "publisher/support/AccessTest.h"
#include "server/support/TestAccessServer.h"
#include "support/LoopbackSocket.h"

#include <httplib.h>

namespace {

using publisher::Tollbeam;
using publisher_testing::kChristmasNoon;

// A frame held up by a request would last its timeouts (10 s to connect, 30 s in all); a busy
// machine may stretch an ordinary frame (its store commit waits on the disk) well past 250 ms.
constexpr auto kFrameBudget = std::chrono::seconds(2);
constexpr int64_t kDay = 24 * 60 * 60;

// A base URL where nothing listens.
std::string ClosedPortUrl() { return "http://127.0.0.1:" + std::to_string(testing_support::ClosedLoopbackPort()); }

#if defined(__SANITIZE_ADDRESS__)
using LeakCheckPause = __lsan::ScopedDisabler;
#else
struct LeakCheckPause {
  ~LeakCheckPause() {}
};
#endif

class TollbeamTest : public publisher_testing::AccessTest {
 protected:
  TollbeamTest() : server(folder.File("server.db")) { engine::PublisherServer::SetBaseUrl(server.BaseUrl()); }

  // One application start: the library starts and its report, if any, is answered.
  void Start() {
    Tollbeam::Shutdown();
    Tollbeam::initialize();
    StepUntilAnswered();
  }
  std::vector<std::string> StoredTypes() {
    return server.Column("SELECT access_type FROM access_reports ORDER BY rowid");
  }
  std::string LastAccess() { return engine::KeyValueStore::Current().GetString("PREF_LAST_ACCESS_DATE", "new"); }

  testing_support::TestAccessServer server;
  engine::LogCapture log;
};

TEST_F(TollbeamTest, AFreshInstallPostsInstallAndThisMachineThenReportsEveryStartAsAnAccess) {
  Start();
  EXPECT_EQ(StoredTypes(), std::vector<std::string>{"install"});
  for (const char* line :
       {"[TOLLBEAM] INIT", "[TOLLBEAM] ACCESSOR", "[TOLLBEAM] Did Access Today? False", "[TOLLBEAM] SUCCESSFUL: 201"}) {
    EXPECT_TRUE(log.Contains(line)) << line;
  }
  EXPECT_TRUE(log.Contains("[TOLLBEAM] Posting V2 " + server.BaseUrl() + "/client/access"));
  EXPECT_EQ(LastAccess(), engine::DeviceInfo::GetUtcShortDate());
  EXPECT_EQ(server.Column("SELECT platform FROM access_reports"), std::vector<std::string>{"unknown"});

  Start();  // same day: the stored date became "TEST", so this machine reports again
  EXPECT_EQ(StoredTypes(), (std::vector<std::string>{"install", "access"}));

  Tollbeam::initialize();
  EXPECT_TRUE(log.Contains("[TOLLBEAM] Already initialized"));
}

TEST_F(TollbeamTest, OnAPhoneTheSameUtcDayPostsNothingAndTheNextDayAnAccess) {
  engine::DeviceInfo::SetPlatformOverride(engine::DevicePlatform::ANDROID);
  Start();
  Start();
  EXPECT_TRUE(log.Contains("[TOLLBEAM] Did Access Today? True"));
  EXPECT_EQ(StoredTypes(), std::vector<std::string>{"install"});

  engine::DeviceInfo::SetTimeOverride(kChristmasNoon + kDay);
  Start();
  EXPECT_EQ(StoredTypes(), (std::vector<std::string>{"install", "access"}));
  EXPECT_EQ(server.Column("SELECT DISTINCT platform FROM access_reports"), std::vector<std::string>{"android"});
}

TEST_F(TollbeamTest, TheCustomUserIdIsMadeOnceAndReported) {
  std::string id = Tollbeam::CustomUserID();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  engine::DeviceInfo::SetTimeOverride(kChristmasNoon + 5);
  EXPECT_EQ(Tollbeam::CustomUserID(), id);
  StepUntilAnswered();
  EXPECT_EQ(server.Column("SELECT cuid FROM access_reports"), std::vector<std::string>{id});
}

TEST_F(TollbeamTest, TheIdfaIsSentOnlyWhenTrackingIsAllowed) {
  struct Case {
    bool tracking;
    const char* stored;
  };
  for (Case c : {Case{true, "ad-1"}, Case{false, "NULL"}}) {
    engine::DeviceInfo::SetAdvertising("ad-1", c.tracking);
    Start();
    EXPECT_EQ(server.Column("SELECT idfa FROM access_reports ORDER BY rowid DESC LIMIT 1"),
              std::vector<std::string>{c.stored});
    EXPECT_EQ(engine::KeyValueStore::Current().GetInt("PREF_TRACKING_ENABLED"), c.tracking ? 1 : 0);
  }
}

TEST_F(TollbeamTest, ServerDownRetriesThreeTimesAfter3And6And9SecondsAndLeavesTheInstallForNextStart) {
  engine::PublisherServer::SetBaseUrl(ClosedPortUrl());
  Start();
  for (int retry = 1; retry <= 3; ++retry) {
    float wait = 3.0f * static_cast<float>(retry);
    TimedStep(wait - 0.1f);
    EXPECT_EQ(engine::HttpClient::Current().PendingCount(), 0u) << "retry " << retry << " came early";
    TimedStep(0.2f);
    EXPECT_EQ(engine::HttpClient::Current().PendingCount(), 1u) << "retry " << retry << " did not come";
    StepUntilAnswered();
  }
  TimedStep(60.0f);
  EXPECT_EQ(engine::HttpClient::Current().PendingCount(), 0u);
  size_t errors = 0;
  for (const engine::LogLine& line : log.Lines()) errors += line.text == "[TOLLBEAM] ERROR: 0";
  EXPECT_EQ(errors, 3u);
  EXPECT_EQ(LastAccess(), "new");

  engine::PublisherServer::SetBaseUrl(server.BaseUrl());
  Start();
  EXPECT_EQ(StoredTypes(), std::vector<std::string>{"install"});
}

TEST_F(TollbeamTest, AServerThatNeverAnswersOrAnswers500NeverHoldsUpAFrame) {
  testing_support::LoopbackSocket silent(true);  // accepts, never answers
  engine::PublisherServer::SetBaseUrl(silent.BaseUrl());
  Tollbeam::initialize();
  for (int i = 0; i < 30; ++i) TimedStep(1.0f / 60.0f);
  EXPECT_EQ(engine::HttpClient::Current().PendingCount(), 1u);
  EXPECT_LT(longestFrame, kFrameBudget);

  httplib::Server failing;
  failing.set_keep_alive_timeout(1);
  failing.Post("/client/access", [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
  int port = failing.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { failing.listen_after_bind(); });
  engine::PublisherServer::SetBaseUrl("http://127.0.0.1:" + std::to_string(port));
  longestFrame = {};
  Start();
  failing.stop();
  serving.join();
  EXPECT_TRUE(log.Contains("[TOLLBEAM] ERROR: 500"));
  EXPECT_LT(longestFrame, kFrameBudget);
}

// The short date follows the user's locale, so a change of locale changes the stored form and
// one more report goes out that day. Needs the German locale (made here with localedef).
TEST_F(TollbeamTest, AChangeOfLocaleChangesTheShortDateAndSendsOneMoreReport) {
  std::string locales = folder.File("locales");
  std::filesystem::create_directories(locales);
  std::string make = "localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot make de_DE.UTF-8 here";
  // glibc drops the search path it builds from LOCPATH on every locale it loads: its own leak,
  // only seen with LOCPATH, which nothing but this test sets.
  LeakCheckPause glibcLocalePath;
  setenv("LOCPATH", locales.c_str(), 1);
  EXPECT_EQ(engine::DeviceInfo::ShortDateOf(kChristmasNoon, "de_DE.UTF-8"), "25.12.2026");
  EXPECT_EQ(engine::DeviceInfo::ShortDateOf(kChristmasNoon, "C"), "12/25/26");

  engine::DeviceInfo::SetPlatformOverride(engine::DevicePlatform::IOS);
  setenv("LC_ALL", "C", 1);
  Start();
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  Start();
  unsetenv("LC_ALL");
  unsetenv("LOCPATH");
  EXPECT_EQ(StoredTypes(), (std::vector<std::string>{"install", "access"}));
}

}  // namespace
