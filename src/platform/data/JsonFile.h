// Reading and writing JSON files, with parse errors reported by file, line and column.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The parsed file, or none (logged) when it is missing or malformed. Comments are allowed.
std::optional<nlohmann::json> ReadJsonFile(const std::string& file);
// Writes with two-space indentation through a temporary file, so a failed write never
// leaves a half-written file behind.
bool WriteJsonFile(const std::string& file, const nlohmann::json& data);

}  // namespace engine
