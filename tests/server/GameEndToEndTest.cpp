// The headless game against the real server on a free port: a 60-frame start leaves the
// install stored and its outcome in the trace; a scripted run's tries and clears reach the
// server's funnel.
#include "platform/services/TempFolder.h"
#include "server/support/ChildProcess.h"
#include "server/support/TestAccessServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

class GameEndToEndTest : public ::testing::Test {
 protected:
  GameEndToEndTest() : server(folder.File("server.db")) {}

  // Runs the game headless with these extra flags; its trace.
  std::string RunGame(std::vector<std::string> flags) {
    std::vector<std::string> args = {SS_GAME_EXE,  "--headless",        "--trace",         "-",
                                     "--data-dir", folder.File("game"), "--publisher-url", server.BaseUrl()};
    args.insert(args.end(), flags.begin(), flags.end());
    testing_support::ChildProcess game(args);
    std::string trace = game.ReadAll();
    EXPECT_EQ(game.Wait(), 0);
    return trace;
  }

  testing_support::TempFolder folder;
  testing_support::TestAccessServer server;
};

TEST_F(GameEndToEndTest, SixtyFramesLeaveTheInstallStoredAndTheTraceShowsIt) {
  std::string trace = RunGame({"--frames", "60"});
  EXPECT_NE(trace.find(R"("event": "access", "status": "posting", "accessType": "install")"), std::string::npos);
  EXPECT_NE(trace.find(R"("event": "access", "status": "success", "code": 201)"), std::string::npos);
  EXPECT_EQ(server.Column("SELECT access_type FROM access_reports"), std::vector<std::string>{"install"});

  RunGame({"--frames", "60"});  // this machine reports every start after the first, as an access
  EXPECT_EQ(server.Column("SELECT access_type FROM access_reports ORDER BY rowid"),
            (std::vector<std::string>{"install", "access"}));
}

TEST_F(GameEndToEndTest, TheTriesAndClearsOfAScriptedRunReachTheFunnel) {
  std::string trace = RunGame({"--frames", "1500", "--stage", "1", "--input", SS_FIXTURES_DIR "/Input/RunToEnd.jsonl"});
  EXPECT_NE(trace.find(R"("event": "analytics", "name": "Try", "Stage": "Stage 001")"), std::string::npos);
  EXPECT_NE(trace.find(R"("event": "analytics", "name": "Clear", "Stage": "Stage 001")"), std::string::npos);
  httplib::Client client(server.BaseUrl());
  auto funnel = nlohmann::json::parse(client.Get("/stats/funnel")->body);
  EXPECT_EQ(funnel["stages"], nlohmann::json::parse(R"([{"stage":1,"players":1,"tries":1,"clears":1}])"));
  EXPECT_EQ(server.Column("SELECT COUNT(*) FROM events WHERE name = 'app_open'"), std::vector<std::string>{"1"});
}

}  // namespace
