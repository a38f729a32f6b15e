// The server executable: it listens on the port it prints, a report answered 2xx is on disk
// even when the server is killed with SIGKILL right after, it serves from PostgreSQL as well,
// and SIGTERM stops it cleanly.
#include "platform/services/TempFolder.h"
#include "server/SqliteStorage.h"
#include "server/support/ChildProcess.h"
#include "server/support/PostgresCluster.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

// Runs the real executable as a child process, learns its port from its first output line and
// talks to it over HTTP or by signals. Each test starts its own process on port 0, so the port is
// unknown until that line has been read. Results are then judged by exit code, by output, by the
// stats pages or by opening the database file directly.
constexpr int kReports = 25;

// Only the idfv changes with `i`; the cuid is the same in all reports, so the device count can
// grow only through the idfv.
std::string Report(int i) {
  return R"({"cc":"US","platform":"ios","packageName":"com.snatchstreet.game","cuid":"0123456789abcdef0123456789abcdef",)"
         R"("idfv":"device-)" +
         std::to_string(i) + R"(","idfa":null,"accessType":"install"})";
}

// The port from "snatch-access-server: listening on http://127.0.0.1:PORT".
int ListeningPort(testing_support::ChildProcess& server) {
  std::string line = server.ReadLine();
  // The last colon is the one before the port, as the program's name and "http" are followed by
  // colons too. A line without "listening on" gives 0, which the callers refuse, and never reaches
  // stoi.
  size_t colon = line.rfind(':');
  return line.find("listening on") == std::string::npos ? 0 : std::stoi(line.substr(colon + 1));
}

TEST(SnatchAccessServerTest, AReportAnswered2xxSurvivesAKillRightAfter) {
  testing_support::TempFolder folder;
  std::string database = folder.File("server.db");
  testing_support::ChildProcess server({SS_SERVER_EXE, "--port", "0", "--database", database});
  int port = ListeningPort(server);
  ASSERT_GT(port, 0);
  httplib::Client client("127.0.0.1", port);
  for (int i = 0; i < kReports; ++i) {
    auto result = client.Post("/client/access", Report(i), "application/json");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 201);
  }
  // SIGKILL cannot be caught, so no shutdown code gets to write anything: what is found later was
  // stored while the server was answering.
  server.Signal(SIGKILL);
  // A death by signal is told as 128 plus its number, here 128 + 9 = 137. Waiting also makes sure
  // the process is gone before its file is opened.
  EXPECT_EQ(server.Wait(), 128 + SIGKILL);

  std::string error;
  auto storage = server::SqliteStorage::Open(database, error);
  ASSERT_TRUE(storage) << error;
  server::DailyStats stats = storage->ReadDailyStats();
  ASSERT_EQ(stats.totals.size(), 1u);
  EXPECT_EQ(stats.totals[0].counts.installs, kReports);
  // 25 different idfvs under one cuid count as 25 devices.
  EXPECT_EQ(stats.totals[0].counts.devices, kReports);
}

TEST(SnatchAccessServerTest, ServesFromAPostgresqlDatabase) {
  // Declared before the server, so the cluster is destroyed after the process that uses it.
  testing_support::PostgresCluster cluster;
  if (!cluster.IsRunning()) GTEST_SKIP() << "no PostgreSQL cluster: " << cluster.Problem();
  testing_support::ChildProcess server({SS_SERVER_EXE, "--port", "0", "--database", cluster.Url()});
  int port = ListeningPort(server);
  ASSERT_GT(port, 0);
  httplib::Client client("127.0.0.1", port);
  auto posted = client.Post("/client/access", Report(1), "application/json");
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 201);
  auto daily = nlohmann::json::parse(client.Get("/stats/daily")->body);
  EXPECT_EQ(daily["days"][0]["platforms"]["ios"]["installs"], 1);
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(), 0);
}

TEST(SnatchAccessServerTest, StopsCleanlyOnSigtermAndOnSigint) {
  for (int signal : {SIGTERM, SIGINT}) {
    testing_support::TempFolder folder;
    testing_support::ChildProcess server({SS_SERVER_EXE, "--port", "0", "--database", folder.File("server.db")});
    // Reading the port first means the signal meets a server that is already up.
    ASSERT_GT(ListeningPort(server), 0);
    server.Signal(signal);
    // This must be the very next line after the listening one, so extra output in between would
    // fail the test.
    EXPECT_EQ(server.ReadLine(), "snatch-access-server: stopped");
    // A handled signal ends in exit code 0, not in 128 plus the signal.
    EXPECT_EQ(server.Wait(), 0);
  }
}

TEST(SnatchAccessServerTest, HelpListsTheFlags) {
  testing_support::ChildProcess help({SS_SERVER_EXE, "--help"});
  std::string text = help.ReadAll();
  // Only the flags' names are looked for, so the help's wording is free to change.
  for (const char* flag : {"--port", "--database", "--host"}) EXPECT_NE(text.find(flag), std::string::npos) << flag;
  EXPECT_EQ(help.Wait(), 0);
}

}  // namespace
