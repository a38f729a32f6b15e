// The command line of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
  bool headless = false;
  // Frames to run before quitting; none runs until the window closes (headless: until the
  // run ends).
  std::optional<int> frames;
  std::optional<uint64_t> seed;
  std::string dataDir;
  // A headless trace of the run, one JSON object per line ("-": standard output).
  std::string trace;
  // A scripted run: timed actions, one JSON object per line.
  std::string input;
  // Seconds per frame of a headless run or a screenshot run.
  float dt = 1.0f / 60.0f;
  // The first stage to load instead of the saved stage + 1.
  std::optional<int> stage;
  // The window's size in pixels; portrait 720 x 1280 unless given.
  int windowWidth = 720;
  int windowHeight = 1280;
  bool fullscreen = false;
  // Draw the level designer's guides (wire boxes, spheres, lines, labels) over the scene.
  bool guides = false;
  // Write the last frame as a PNG here, then quit.
  std::string screenshot;
  // The publisher's server (scheme, host and port) instead of the default or the environment's.
  std::string publisherUrl;
  // The autoplay bot's policy ("best", "casual"); empty: no bot.
  std::string autoplay;
};

enum class ParseOutcome { Run, Done, Error };

// Parses the arguments; on Done the help text is in `message`, on Error a one-line error.
ParseOutcome ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& message);

// Reads "720x1280" (an x or X between two positive sizes); false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace app
