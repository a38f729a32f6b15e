// snatch-level: runs one level tool of the street content on one object of a stage file and
// writes the file back.
//   snatch-level "assets/Stage/3.json" --object "Street/Sell Area Left" --tool AutoBoundsSize
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "LevelTool.h"
#include "platform/core/Engine.h"
#include "platform/data/Resources.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli("Runs a level tool on one object of a stage or template file and writes the file back.", "snatch-level");
  cli.footer(kTools);
  level::LevelToolRequest request;
  std::string assets;
  bool dryRun = false;
  cli.add_option("file", request.file, "The stage or template file (JSON)")->required()->check(CLI::ExistingFile);
  cli.add_option("--object", request.object, "Slash path of the object from the file's root (default: the root)");
  cli.add_option("--tool", request.tool, "The tool to run")->required();
  cli.add_option("--assets", assets, "The assets folder the file links to (default: the game's)");
  cli.add_flag("--dry-run", dryRun, "Run the tool and report, but leave the file unchanged");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  request.write = !dryRun;

  engine::Engine engine;
  if (!assets.empty()) engine.GetResources().SetRoot(assets);
  level::LevelToolResult result = level::RunLevelTool(request);
  for (const std::string& message : result.messages) std::printf("%s\n", message.c_str());
  return result.ok ? 0 : 1;
}
