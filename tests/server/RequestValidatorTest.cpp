// The server refuses malformed, oversized and wrongly typed bodies with 400, 413 or 415 and a
// reason, and stores none of them; good reports and batches are stored and answered 201.
#include "server/RequestValidator.h"

#include "platform/services/TempFolder.h"
#include "server/support/TestAccessServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

// Builds JSON bodies as plain text, posts them over HTTP to a test server and judges the status,
// the answer's text and the rows left in the database. The bad cases are mostly the helpers'
// well-formed text with one edit, so a refusal points at that edit. Both tests count rows exactly
// and so need the empty database that a new folder gives them.
const std::string kCuid = "0123456789abcdef0123456789abcdef";

// The text in `change` goes in just before the closing brace, so it must begin with a comma. Left
// empty, it gives a report the server accepts, null idfa included.
std::string Report(const std::string& change = "") {
  std::string base = R"({"cc":"US","platform":"android","packageName":"com.snatchstreet.game","cuid":")" + kCuid +
                     R"(","idfv":"device-1","idfa":null,"accessType":"install")";
  return base + change + "}";
}

// An empty list gives {"events":[]}, which is valid JSON but still refused as a batch.
std::string Events(const std::string& list) { return R"({"events":[)" + list + "]}"; }

// `params` is pasted in without quotes and must itself be JSON: {"Stage":7} arrives as a number
// inside an object, not as a string.
std::string Event(const std::string& name, const std::string& params) {
  return R"({"name":")" + name + R"(","userId":")" + kCuid + R"(","time":1798200000,"params":)" + params + "}";
}

struct Case {
  const char* what;
  const char* path;
  std::string contentType;
  std::string body;
  int status;
};

// Member order matters: the server needs the folder's path and the client needs the server's
// address. Destruction runs the other way, so the folder goes last.
class RequestValidatorTest : public ::testing::Test {
 protected:
  RequestValidatorTest() : server(folder.File("server.db")), client(server.BaseUrl()) {}

  testing_support::TempFolder folder;
  testing_support::TestAccessServer server;
  httplib::Client client;
};

TEST_F(RequestValidatorTest, RefusesEveryBadBodyWithAReasonAndStoresNothing) {
  const std::string json = "application/json";
  // Edits by position rely on Report() giving the same text at each call, so an offset found in
  // one copy fits another. In replace(6, 4, "42") the four characters are "US" with its quotes,
  // which turns the string into a number. The oversized report also has an unknown member, so its
  // 413 shows that size is judged before members.
  std::vector<Case> cases = {
      {"not JSON", "/client/access", json, "{\"cc\":", 400},
      {"not an object", "/client/access", json, "[1,2]", 400},
      {"a member missing", "/client/access", json, R"({"cc":"US"})", 400},
      {"an unknown member", "/client/access", json, Report(R"(,"extra":"1")"), 400},
      {"a number for a string", "/client/access", json, Report().replace(6, 4, "42"), 400},
      {"a platform outside the set", "/client/access", json, Report().replace(Report().find("android"), 7, "windows"),
       400},
      {"an access type outside the set", "/client/access", json,
       Report().replace(Report().find("\"install\""), 9, "\"visit\""), 400},
      {"an uppercase cuid", "/client/access", json, Report().replace(Report().find(kCuid), 32, std::string(32, 'A')),
       400},
      {"a short cuid", "/client/access", json, Report().replace(Report().find(kCuid), 32, "abc"), 400},
      {"text instead of JSON", "/client/access", "text/plain", Report(), 415},
      {"an oversized report", "/client/access", json, Report(R"(,"pad":")" + std::string(8000, 'x') + "\""), 413},
      {"no events", "/client/events", json, Events(""), 400},
      {"an event without a user", "/client/events", json, R"({"events":[{"name":"Try","time":1,"params":{}}]})", 400},
      {"a parameter that is a number", "/client/events", json, Events(Event("Try", R"({"Stage":7})")), 400},
      {"one bad event among good ones", "/client/events", json,
       Events(Event("Try", R"({"Stage":"Stage 001"})") + "," + Event("", "{}")), 400},
      {"an oversized batch", "/client/events", json,
       Events(Event("Try", "{\"p\":\"" + std::string(2'000'000, 'x') + "\"}")), 413},
  };
  for (const Case& c : cases) {
    auto result = client.Post(c.path, c.body, c.contentType.c_str());
    // Without an answer the result holds no response, so reading its status must not be reached.
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->status, c.status) << c.what;
    // For 413 only the status is checked; the other refusals must also carry an "error" member.
    if (c.status != 413) {
      EXPECT_NE(result->body.find("\"error\""), std::string::npos) << c.what;
    }
  }
  // Checked once after all cases. The batch with one good and one nameless event must leave no row
  // either, so a batch is refused whole.
  EXPECT_TRUE(server.Column("SELECT rowid FROM access_reports").empty());
  EXPECT_TRUE(server.Column("SELECT rowid FROM events").empty());
}

TEST_F(RequestValidatorTest, StoresAGoodReportAndBatchAndCountsThemInTheStats) {
  // The charset suffix must not lead to a 415: the media type counts, not the exact header text.
  auto report = client.Post("/client/access", Report(), "application/json; charset=utf-8");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->status, 201);
  auto batch = client.Post("/client/events",
                           Events(Event("Try", R"({"Stage":"Stage 007"})") + "," +
                                  Event("Clear", R"({"Stage":"Stage 007"})") + "," + Event("app_open", "{}")),
                           "application/json");
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->status, 201);

  auto daily = nlohmann::json::parse(client.Get("/stats/daily")->body);
  // The report carries no time of its own, so the day is picked by position, not by date.
  EXPECT_EQ(daily["days"][0]["installs"], 1);
  EXPECT_EQ(daily["days"][0]["countries"]["US"]["devices"], 1);
  EXPECT_EQ(daily["days"][0]["platforms"]["android"]["installs"], 1);
  auto funnel = nlohmann::json::parse(client.Get("/stats/funnel")->body);
  // "Stage 007" becomes stage 7. The try and the clear share one user, hence one player, and
  // app_open has no stage and adds no row.
  EXPECT_EQ(funnel["stages"], nlohmann::json::parse(R"([{"stage":7,"players":1,"tries":1,"clears":1}])"));
}

}  // namespace
