// The layout of the generated stage files: one line per object and list that would not fit a
// line, short ones kept on one line, with the spacing of the hand-written data files. The
// stage generator writes with it and stage verification rewrites a stage's balance helper
// with it, so a verified stage is still exactly what the generator makes.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace stages {

// A value on one line.
std::string Inline(const nlohmann::ordered_json& j);
// `j` laid out at `depth` (two spaces a level), appended to `out`.
void Layout(const nlohmann::ordered_json& j, size_t depth, std::string& out);

}  // namespace stages
