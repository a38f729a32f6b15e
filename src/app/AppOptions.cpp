// Command-line parsing with CLI11.
#include "AppOptions.h"

#include "game/bot/BotPolicy.h"
#include "platform/services/PublisherServer.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

// Turns the argument list into filled-in options plus an outcome: run, done after help, or error.
// CLI11 writes most values straight into the options while it parses and applies the checks
// attached to each one. What a single check can't settle comes after the parse: the default
// policy, the window size, options that exclude each other and the form of the server URL. The
// first failure ends the work with a one-line message, so after an error the options may be partly
// filled.
constexpr int kMaxWindowSide = 16384;
// Far beyond any stage a player reaches, and far enough below the int limit that "next" never
// overflows.
constexpr int kMaxStage = 1000000;

// The end test refuses trailing text: "720px" stops at the p. An empty side or one too big for an
// int fails through the error code. A number outside 1 to 16384 is still stored in `out` before
// the false return, so callers should pass a scratch variable.
bool ParseSide(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out > 0 && out <= kMaxWindowSide;
}

// Refuses what is not a finite number before the range checks, which would call "abc" or
// "nan" in or out of range.
const CLI::Validator kFiniteNumber(
    [](std::string& text) -> std::string {
      // strtod reads "nan" in full and turns "1e999" into infinity, so the end test alone would
      // let both through; isfinite stops them.
      char* end = nullptr;
      double value = std::strtod(text.c_str(), &end);
      if (text.empty() || end != text.c_str() + text.size()) return "'" + text + "' is not a number";
      if (!std::isfinite(value)) return "'" + text + "' is not a finite number";
      return {};
    },
    "NUMBER", "FiniteNumber");

const CLI::Validator kWholeNumber(
    [](std::string& text) -> std::string {
      // Checks the form only: "12.5" stops at the point and "0x10" at the x, so both are refused.
      // A number too long for 64 bits still passes, as strtoll clamps it and the result is unused.
      char* end = nullptr;
      std::strtoll(text.c_str(), &end, 10);
      if (text.empty() || end != text.c_str() + text.size()) return "'" + text + "' is not a whole number";
      return {};
    },
    "INT", "WholeNumber");

}  // namespace

// Splits at the first x, so "720x1280x3" leaves "1280x3" as the height and fails. Width and height
// are assigned only once both sides are valid; on false the caller keeps its earlier values.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0;
  int h = 0;
  if (!ParseSide(std::string_view(text).substr(0, x), w) || !ParseSide(std::string_view(text).substr(x + 1), h)) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

ParseOutcome ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& message) {
  CLI::App cli("Snatch Street: steer the thief, rob the street, outrun the police.", "snatch-street");
  // Held as text because one argument fills two fields; it is split after the parse.
  std::string window;
  cli.add_flag("--headless", options.headless, "Run without a window (no pixels, no sound)");
  cli.add_option("--frames", options.frames, "Run this many frames, then quit")
      ->check(kWholeNumber)
      ->check(CLI::Range(1, 100000000));
  cli.add_option("--seed", options.seed, "Seed the shared random generator")->check(kWholeNumber);
  cli.add_option("--data-dir", options.dataDir, "Folder for saved progress and logs");
  cli.add_option("--trace", options.trace, "Write a trace of the run to FILE (- for standard output)");
  cli.add_option("--input", options.input, "Play the timed actions in FILE (one JSON object per line)");
  cli.add_option("--dt", options.dt, "Seconds per frame of a headless run (default 1/60)")
      ->check(kFiniteNumber)
      ->check(CLI::Range(0.0001f, 1.0f));
  cli.add_option("--stage", options.stage, "Load stage N first instead of the saved stage + 1")
      ->check(kWholeNumber)
      ->check(CLI::Range(1, kMaxStage));
  cli.add_option("--window", window, "Window size in pixels, WIDTHxHEIGHT (default 720x1280)");
  cli.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
  cli.add_flag("--guides", options.guides, "Draw the level designer's guides over the scene");
  cli.add_option("--screenshot", options.screenshot,
                 "Write the last frame as a PNG to FILE and quit (with --frames N: after N frames)");
  cli.add_option("--publisher-url", options.publisherUrl,
                 "The publisher's server for the daily access report and analytics, as scheme, host and port "
                 "(default http://localhost:8888, or SNATCH_STREET_PUBLISHER_URL)");
  // Zero or one value is accepted, so the option can stand alone without a policy.
  cli.add_option("--autoplay", options.autoplay,
                 "Let the bot play with POLICY (best or casual; default best); an --input script still presses "
                 "the buttons")
      ->expected(0, 1)
      ->check(CLI::IsMember(game::BotPolicy::Names()));
  try {
    // The help exception derives from ParseError, so its handler must come first or --help would
    // end as an error.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    message = cli.help();
    return ParseOutcome::Done;
  } catch (const CLI::ParseError& e) {
    message = std::string("snatch-street: ") + e.what() + " (see --help)";
    return ParseOutcome::Error;
  }
  // The count tells a bare --autoplay, which becomes "best", from an absent one, which stays empty
  // and means no bot.
  if (cli.count("--autoplay") > 0 && options.autoplay.empty()) options.autoplay = "best";
  if (!window.empty() && !ParseWindowSize(window, options.windowWidth, options.windowHeight)) {
    message = "snatch-street: --window: expected WIDTHxHEIGHT such as 720x1280, found '" + window + "' (see --help)";
    return ParseOutcome::Error;
  }
  if (!options.screenshot.empty() && options.headless) {
    message = "snatch-street: --screenshot needs a window; it cannot be used with --headless (see --help)";
    return ParseOutcome::Error;
  }
  if (!options.publisherUrl.empty() && !engine::PublisherServer::IsValidBaseUrl(options.publisherUrl)) {
    message =
        "snatch-street: --publisher-url: expected a scheme, host and port such as http://127.0.0.1:8888, found '" +
        options.publisherUrl + "' (see --help)";
    return ParseOutcome::Error;
  }
  return ParseOutcome::Run;
}

}  // namespace app
