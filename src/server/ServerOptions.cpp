// Server flags with CLI11.
#include "server/ServerOptions.h"

#include <CLI/CLI.hpp>

namespace server {

ServerParse ParseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& message) {
  CLI::App cli("The publisher's access server: daily access reports, analytics events and their stats.",
               "snatch-access-server");
  // Options are bound to the fields, so a flag that is not given keeps the default from
  // ServerOptions. The range check includes both ends.
  cli.add_option("--port", options.port, "Port to listen on (default 8888; 0 picks a free one)")
      ->check(CLI::Range(0, 65535));
  cli.add_option("--host", options.host, "Address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)");
  cli.add_option("--database", options.database,
                 "SQLite file, or postgresql://user@host:port/db (default access-server.db in the data folder)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError in CLI11, so its handler has to come first; otherwise
    // --help would be reported as an error.
    message = cli.help();
    return ServerParse::Done;
  } catch (const CLI::ParseError& e) {
    message = std::string("snatch-access-server: ") + e.what() + " (see --help)";
    return ServerParse::Error;
  }
  return ServerParse::Run;
}

}  // namespace server
