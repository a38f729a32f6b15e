// A socket on a free port of 127.0.0.1, for tests that need a port of their own: listening
// (a server that accepts but never answers, or one a test drives by hand) or not (a port where
// nothing listens once the socket is gone).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

namespace testing_support {

class LoopbackSocket {
 public:
  // Throws (the test then fails, saying which call and why) when the port cannot be had.
  explicit LoopbackSocket(bool listening) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    Check(fd_, "socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Check(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), "bind");
    socklen_t length = sizeof address;
    Check(getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length), "getsockname");
    port_ = ntohs(address.sin_port);
    if (listening) Check(listen(fd_, 4), "listen");
  }
  ~LoopbackSocket() { close(fd_); }
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  int Fd() const { return fd_; }
  uint16_t Port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void Check(int result, const char* call) {
    if (result >= 0) return;
    int error = errno;
    if (fd_ >= 0) close(fd_);
    throw std::system_error(error, std::generic_category(), std::string("loopback test socket: ") + call);
  }

  int fd_ = -1;
  uint16_t port_ = 0;
};

// A port where nothing listens (it was free a moment ago).
inline uint16_t ClosedLoopbackPort() { return LoopbackSocket(false).Port(); }

}  // namespace testing_support
