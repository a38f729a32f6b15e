// The command line of snatch-access-server.
#pragma once

#include <string>

namespace server {

struct ServerOptions {
  // 0 picks a free port (printed at start).
  int port = 8888;
  std::string host = "127.0.0.1";
  // A SQLite file, or a postgresql:// URL; empty: "access-server.db" in the data folder.
  std::string database;
};

enum class ServerParse { Run, Done, Error };

// On Done the help text is in `message`, on Error a one-line error.
ServerParse ParseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& message);

}  // namespace server
