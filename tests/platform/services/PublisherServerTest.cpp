// The publisher server's base URL: what the flag and the environment accept, and the default.
#include "platform/services/PublisherServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::PublisherServer;

TEST(PublisherServerTest, AcceptsOnlySchemeHostAndPort) {
  struct Case {
    const char* url;
    bool valid;
  };
  // One trailing slash is allowed, but a longer path, a query, a user name, an empty host, a
  // missing scheme or one like ftp is refused.
  for (Case c :
       {Case{"http://127.0.0.1:18888", true}, Case{"https://access.example.com", true},
        Case{"http://localhost:8888/", true}, Case{"http://[::1]:8888", true}, Case{"ftp://127.0.0.1:21", false},
        Case{"http://", false}, Case{"127.0.0.1:8888", false}, Case{"http://host/client/access", false},
        Case{"http://host?x=1", false}, Case{"http://user@host", false}}) {
    EXPECT_EQ(PublisherServer::IsValidBaseUrl(c.url), c.valid) << c.url;
  }
}

TEST(PublisherServerTest, ASetUrlReplacesTheDefaultWithoutItsSlash) {
  // A value left in the environment could otherwise take the place of the default expected next.
  unsetenv("SNATCH_STREET_PUBLISHER_URL");
  EXPECT_EQ(PublisherServer::BaseUrl(), "http://localhost:8888");
  PublisherServer::SetBaseUrl("http://127.0.0.1:18888/");
  EXPECT_EQ(PublisherServer::BaseUrl(), "http://127.0.0.1:18888");
  // The empty string drops the URL set above, which also keeps it from reaching later tests in
  // this process.
  PublisherServer::SetBaseUrl("");
  EXPECT_EQ(PublisherServer::BaseUrl(), "http://localhost:8888");
}

}  // namespace
