// Reading and writing JSON files, with parse errors reported by file, line and column.
#pragma once

#include "platform/data/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace engine {

// Game data is small; anything bigger or deeper is a broken or hostile file, refused before
// it can exhaust memory or the stack of the recursive readers above.
inline constexpr size_t kMaxJsonFileBytes = size_t{64} << 20;
inline constexpr int kMaxJsonDepth = 64;

// The parsed file, or none (logged) when it is missing, not a regular file, too big, nested
// too deep or malformed. Comments are allowed.
std::optional<nlohmann::json> ReadJsonFile(const std::string& file);
// The file's text, or none (logged as ReadJsonFile does) when it is missing, not a regular file
// or too big: for readers with a fast path of their own that fall back to ParseJsonText.
std::optional<std::string> ReadJsonText(const std::string& file);
// The same for text already in memory; `source` names it in messages.
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& source);
// The fast path of both, quiet: the tree of strict JSON (no comments, numbers that fit, within
// the depth limit), read by simdjson; none for anything else, which the full parser then reads
// (or reports with its line and column).
std::optional<nlohmann::json> ParseStrictJson(const std::string& text);
// The same files kept as documents for the readers of game data: strict JSON is read in place
// (JsonDocument::ParseStrict), anything else becomes the full parser's tree; none (logged as
// above) for what neither takes.
std::optional<JsonDocument> ReadJsonDocument(const std::string& file);
std::optional<JsonDocument> ParseJsonDocument(const std::string& text, const std::string& source);
// Writes with two-space indentation through a temporary file, so a failed write never
// leaves a half-written file behind.
bool WriteJsonFile(const std::string& file, const nlohmann::json& data);

}  // namespace engine
