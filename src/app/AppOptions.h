// The command line of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
  bool headless = false;
  // Frames to run before quitting; none runs until the window closes (headless: 600 frames).
  std::optional<int> frames;
  std::optional<uint64_t> seed;
  std::string dataDir;
};

enum class ParseOutcome { Run, Done, Error };

// Parses the arguments; on Done the help text is in `message`, on Error a one-line error.
ParseOutcome ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& message);

}  // namespace app
