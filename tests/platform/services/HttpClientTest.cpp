// The HTTP client: a POST reaches the server with its body and headers, the response code and
// error flags come back in a later frame, and a refused connection is a network error that
// never holds up a frame.
#include "platform/services/HttpClient.h"

#include "platform/services/Network.h"
#include "support/EngineTest.h"
#include "support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

using engine::HttpClient;
using engine::HttpResponse;

// Real time allowed for a local request (the client's worker moves it on the machine's time, not
// the frames'); far more than any busy machine needs, so that a request that never finishes
// fails the test instead of hanging it.
constexpr auto kLongestWait = std::chrono::seconds(30);

// Listens on a free local port, answers one request with a canned reply and keeps the request.
class OneShotServer {
 public:
  explicit OneShotServer(std::string reply) : reply_(std::move(reply)) {
    thread_ = std::thread([this] { Serve(); });
  }
  ~OneShotServer() {
    if (thread_.joinable()) thread_.join();
  }

  std::string Url(const std::string& path) const { return socket_.BaseUrl() + path; }
  // The raw request, once the server has answered.
  const std::string& Request() {
    if (thread_.joinable()) thread_.join();
    return request_;
  }

 private:
  void Serve() {
    pollfd waiting{socket_.Fd(), POLLIN, 0};
    if (poll(&waiting, 1, 60000) <= 0) return;  // the client never came: the test fails on its own
    int client = accept(socket_.Fd(), nullptr, nullptr);
    char buffer[4096];
    while (!Complete()) {
      ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request_.append(buffer, static_cast<size_t>(got));
    }
    send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    close(client);
  }
  // Headers received and as many body bytes as Content-Length says.
  bool Complete() const {
    size_t end = request_.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    size_t field = request_.find("Content-Length: ");
    size_t length = field < end ? std::stoul(request_.substr(field + 16)) : 0;
    return request_.size() >= end + 4 + length;
  }

  std::string reply_;
  testing_support::LoopbackSocket socket_{true};
  std::string request_;
  std::thread thread_;
};

// A local port with nothing listening on it.
uint16_t ClosedPort() { return testing_support::ClosedLoopbackPort(); }

class HttpClientTest : public testing_support::EngineTest {
 protected:
  // The test server is on loopback, which does not count as a network: reachability is forced.
  HttpClientTest() { engine::Network::SetReachable(true); }
  ~HttpClientTest() override { engine::Network::SetReachable(std::nullopt); }

  // Posts and runs frames until the answer comes; counts the frames it took.
  std::optional<HttpResponse> PostAndWait(const std::string& url, const std::string& body,
                                          engine::HttpHeaders headers) {
    std::optional<HttpResponse> answer;
    HttpClient::Current().Post(url, std::vector<uint8_t>(body.begin(), body.end()), std::move(headers),
                               [&answer](const HttpResponse& r) { answer = r; });
    EXPECT_FALSE(answer) << "the callback must wait for a frame";
    auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    for (framesTaken = 0; !answer && std::chrono::steady_clock::now() < deadline; ++framesTaken) {
      Step();
      if (!answer) std::this_thread::yield();
    }
    return answer;
  }

  int framesTaken = 0;
};

struct ServerReply {
  const char* name;
  const char* statusLine;
  long code;
  bool isHttpError;
};

class HttpReplyTest : public HttpClientTest, public ::testing::WithParamInterface<ServerReply> {};

TEST_P(HttpReplyTest, PostsTheBodyAndHeadersAndReportsTheStatus) {
  const ServerReply& reply = GetParam();
  OneShotServer server(std::string("HTTP/1.1 ") + reply.statusLine +
                       "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
  const std::string body = R"({"cc":"JP","accessType":"install"})";
  std::optional<HttpResponse> answer =
      PostAndWait(server.Url("/client/access"), body, {{"Content-Type", "application/json"}});
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->isNetworkError) << answer->error;
  EXPECT_EQ(answer->isHttpError, reply.isHttpError);
  EXPECT_EQ(answer->responseCode, reply.code);
  EXPECT_EQ(answer->body, "ok");
  const std::string& request = server.Request();
  EXPECT_EQ(request.rfind("POST /client/access HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << request;
  EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), body);
  EXPECT_EQ(HttpClient::Current().PendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Statuses, HttpReplyTest,
                         ::testing::Values(ServerReply{"Ok", "200 OK", 200, false},
                                           ServerReply{"Created", "201 Created", 201, false},
                                           ServerReply{"NotFound", "404 Not Found", 404, true},
                                           ServerReply{"ServerError", "500 Internal Server Error", 500, true}),
                         [](const ::testing::TestParamInfo<ServerReply>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(HttpClientTest, ARefusedConnectionIsANetworkErrorWithoutACode) {
  std::optional<HttpResponse> answer =
      PostAndWait("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/client/access", "{}", {});
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->isNetworkError);
  EXPECT_FALSE(answer->isHttpError);
  EXPECT_EQ(answer->responseCode, 0);
  EXPECT_FALSE(answer->error.empty());
}

// Requests reuse the storage of finished ones: the second gets none of the first's body,
// headers, error or code.
TEST_F(HttpClientTest, ARequestAfterAnotherCarriesNothingOfTheFirst) {
  std::optional<HttpResponse> refused = PostAndWait(
      "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/client/events", std::string(300, 'x'), {{"X-First", "1"}});
  ASSERT_TRUE(refused);
  ASSERT_TRUE(refused->isNetworkError);
  OneShotServer server("HTTP/1.1 201 Created\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  std::optional<HttpResponse> answer = PostAndWait(server.Url("/client/events"), "{}", {});
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->isNetworkError);
  EXPECT_TRUE(answer->error.empty()) << answer->error;
  EXPECT_EQ(answer->responseCode, 201);
  EXPECT_TRUE(answer->body.empty());
  const std::string& request = server.Request();
  EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), "{}");
  EXPECT_EQ(request.find("X-First"), std::string::npos) << request;
}

TEST_F(HttpClientTest, WhileOfflineEveryRequestFailsInTheNextFrame) {
  engine::Network::SetReachable(false);
  std::optional<HttpResponse> answer = PostAndWait("http://127.0.0.1:1/", "{}", {});
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->isNetworkError);
  EXPECT_EQ(framesTaken, 1);
}

TEST_F(HttpClientTest, ACancelledRequestIsNeverReported) {
  engine::Network::SetReachable(false);  // an uncancelled request would be reported next frame
  bool called = false;
  HttpClient& client = HttpClient::Current();
  HttpClient::RequestId id =
      client.Post("http://127.0.0.1:1/", {}, {}, [&called](const HttpResponse&) { called = true; });
  client.Cancel(id);
  EXPECT_EQ(client.PendingCount(), 0u);
  Step(2);
  EXPECT_FALSE(called);
}

}  // namespace
