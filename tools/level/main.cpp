// snatch-level: runs one level tool of the street content on one object of a stage file and
// writes the file back, or verifies the stages by letting the autoplay bot play them.
//   snatch-level "assets/Stage/3.json" --object "Street/Sell Area Left" --tool AutoBoundsSize
//   snatch-level verify --stages 1-30 --policy best,casual --seeds 3 [--write]
#include "LevelTool.h"
#include "StageVerify.h"
#include "game/flow/GameManager.h"
#include "platform/data/Resources.h"
#include "platform/engine/Engine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Parses the command line and hands it either to the verification or to a single level tool. The
// verify subcommand fills its own options object, while the assets folder belongs to the main
// command and is passed to both paths. Each path prints the messages of its result and turns the
// ok flag into exit status 0 or 1; arguments refused after parsing give 2, and parse errors use
// the parser's own code.
constexpr const char* kTools =
    "Tools by component:\n"
    "  StreetSellArea      OnValidate (sign texts), AutoBoundsSize, WriteModelTransform, ApplyModelTransform,\n"
    "                      OnDrawGizmos (police bounds)\n"
    "  StreetSplitArea     AutoColliderSize, OnDrawGizmos (relation to the ground)\n"
    "  StreetSelect        GenerateStuff, OnValidate (signs)\n"
    "  StreetSelectObject  AutoColliderSize\n"
    "  StreetItem          JumpBonusObjectGenerate, OnValidate (bonus line), OnDrawGizmos\n"
    "  StreetHuman         AutoField, OnValidate (the good in the hand), OnDrawGizmos\n"
    "  ClimbResize         MidCreate, OnValidate (layout)\n"
    "  KeepTiling          EditorUpdate\n";

// The verify operation's command line.
struct VerifyOptions {
  // Its stage and policy lists are not bound to the command line: RunVerify fills them from the
  // two fields below after parsing.
  level::VerifyRequest request;
  std::string stages = "1-30";
  std::vector<std::string> policies = {"best", "casual"};
};

// The parser keeps references to the fields of `options` and writes them during parse, so the
// object must outlive the parser's use; main holds both as locals.
void AddVerify(CLI::App& cli, VerifyOptions& options) {
  CLI::App* verify = cli.add_subcommand(
      "verify", "Let the autoplay bot play the stages headless and check them against the intended ramp");
  verify->add_option("--stages", options.stages, "Stages to play: 1-30, 4, 1-5,9 (default 1-30)");
  // With the delimiter, "best,casual" arrives as two policies rather than one name.
  verify->add_option("--policy", options.policies, "Bot policies, comma separated (default best,casual)")
      ->delimiter(',');
  verify->add_option("--seeds", options.request.seeds, "Runs per stage and policy, seeded 1 to N (default 3)")
      ->check(CLI::Range(1, 1000));
  verify->add_flag("--write", options.request.write,
                   "Store the first policy's results as each stage's expected time, money, money grade and stars");
  verify->add_option("--ramp", options.request.ramp, "The intended ramp (default: tools/stages/Ramp.json)");
  verify->add_option("--traces", options.request.traces, "Keep every run's trace in this folder");
}

int RunVerify(VerifyOptions& options, const std::string& assets) {
  level::VerifyRequest& request = options.request;
  // The list parser knows no upper limit, so the last stage is checked here. "0" fails in the
  // parser, while a number above STAGE_END parses and is caught by the second test, which runs
  // only on a list that was read successfully.
  if (!level::ParseStageList(options.stages, request.stages) ||
      std::any_of(request.stages.begin(), request.stages.end(),
                  [](int stage) { return stage > game::GameManager::STAGE_END; })) {
    std::fprintf(stderr, "snatch-level verify: --stages: expected stages 1 to %d such as 1-30 or 1-5,9, found '%s'\n",
                 game::GameManager::STAGE_END, options.stages.c_str());
    return 2;
  }
  request.policies = options.policies;
  request.assets = assets.empty() ? SS_DEFAULT_ASSETS_DIR : assets;
  if (request.ramp.empty()) request.ramp = SS_STAGE_RAMP_FILE;
  // The bar goes to standard error and the table to standard output, so a redirected table stays
  // free of it.
  request.progress = true;
  level::VerifyResult result = level::Verify(request, stdout);
  for (const std::string& message : result.messages) std::printf("%s\n", message.c_str());
  // Only live stages are named here: a stage in the works can be out of its band in the table
  // while the result is still ok.
  std::printf(result.ok ? "verify: every live stage keeps to its band\n"
                        : "verify: FAILED: a live stage left its band (see the table)\n");
  return result.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli("Runs a level tool on one object of a stage or template file and writes the file back.", "snatch-level");
  cli.footer(kTools);
  level::LevelToolRequest request;
  std::string assets;
  bool dryRun = false;
  // Not marked as required, because verify runs without a file; the tool path checks for it by
  // hand after parsing. The existence check applies only when a file is given.
  cli.add_option("file", request.file, "The stage or template file (JSON)")->check(CLI::ExistingFile);
  cli.add_option("--object", request.object, "Slash path of the object from the file's root (default: the root)");
  cli.add_option("--tool", request.tool, "The tool to run");
  cli.add_option("--assets", assets, "The assets folder the file links to (default: the game's)");
  cli.add_flag("--dry-run", dryRun, "Run the tool and report, but leave the file unchanged");
  VerifyOptions verify;
  AddVerify(cli, verify);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives here as an exception; exit prints the fitting text and
    // returns 0 for help, nonzero for an error.
    return cli.exit(e);
  }
  // Must come before the check for FILE and --tool, which a verify command line does not carry.
  if (cli.got_subcommand("verify")) return RunVerify(verify, assets);
  if (request.file.empty() || request.tool.empty()) {
    std::fprintf(stderr, "snatch-level: a FILE and --tool NAME are needed (or: snatch-level verify); see --help\n");
    return 2;
  }
  request.write = !dryRun;

  // The engine stays alive until main returns, so it spans the tool run, and a given assets folder
  // is set as its root before the tool starts.
  engine::Engine engine;
  if (!assets.empty()) engine.GetResources().SetRoot(assets);
  level::LevelToolResult result = level::RunLevelTool(request);
  for (const std::string& message : result.messages) std::printf("%s\n", message.c_str());
  return result.ok ? 0 : 1;
}
