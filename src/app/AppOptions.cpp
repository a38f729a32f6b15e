// Command-line parsing with CLI11.
#include "AppOptions.h"

#include <CLI/CLI.hpp>

namespace app {

ParseOutcome ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& message) {
  CLI::App cli("Snatch Street: steer the thief, rob the street, outrun the police.", "snatch-street");
  cli.add_flag("--headless", options.headless, "Run without a window (no pixels, no sound)");
  cli.add_option("--frames", options.frames, "Run this many frames, then quit")->check(CLI::Range(1, 100000000));
  cli.add_option("--seed", options.seed, "Seed the shared random generator");
  cli.add_option("--data-dir", options.dataDir, "Folder for saved progress and logs");
  cli.add_option("--trace", options.trace, "Write a trace of the run to FILE (- for standard output)");
  cli.add_option("--input", options.input, "Play the timed actions in FILE (one JSON object per line)");
  cli.add_option("--dt", options.dt, "Seconds per frame of a headless run (default 1/60)")->check(CLI::Range(0.0001f, 1.0f));
  cli.add_option("--stage", options.stage, "Load stage N first instead of the saved stage + 1");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    message = cli.help();
    return ParseOutcome::Done;
  } catch (const CLI::ParseError& e) {
    message = std::string("snatch-street: ") + e.what() + " (see --help)";
    return ParseOutcome::Error;
  }
  return ParseOutcome::Run;
}

}  // namespace app
