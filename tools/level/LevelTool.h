// The level tools run from the command line: a stage (or any template) file is opened into a
// running engine's scene, one tool of the street content is run on one of its objects, and the
// file is written back. A tool is a method that the content's component registers by name
// (SS_BIND_METHOD): "AutoBoundsSize", "JumpBonusObjectGenerate", "OnValidate", and so on; the
// first component of the object that has it runs it. Guides the tool draws are collected and
// reported as text.
#pragma once

#include <string>
#include <vector>

namespace level {

struct LevelToolRequest {
  std::string file;
  // A slash path of names from the template's root; empty for the root itself.
  std::string object;
  std::string tool;
  // Write the result back to the file (otherwise only report). A file that did not load
  // cleanly is never written: what failed to load would be lost.
  bool write = true;
};

struct LevelToolResult {
  bool ok = false;
  // What went wrong, or what the tool did and drew.
  std::vector<std::string> messages;
};

// Runs one request; needs a running engine (Engine) whose resources root holds the assets the
// template links to.
LevelToolResult RunLevelTool(const LevelToolRequest& request);

}  // namespace level
