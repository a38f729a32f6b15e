// JSON files on disk.
#include "platform/data/JsonFile.h"

#include "platform/core/Log.h"
#include "platform/data/JsonDocument.h"
#include "platform/data/WholeFile.h"

#include <simdjson.h>

#include <cstdio>
#include <fstream>

namespace engine {

namespace {

// Line and column of a byte offset, for error messages.
std::string Where(const std::string& text, size_t offset) {
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Thrown when arrays and objects nest deeper than allowed.
struct TooDeep {};

// The full parser's tree of any JSON it takes (comments too), or none, logged with the place
// of the fault.
std::optional<nlohmann::json> ParseFull(const std::string& text, const std::string& source) {
  auto depthLimit = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    bool opens =
        event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
    // The outermost container arrives with depth 0, so 64 nested levels pass and the 65th throws.
    // Returning false would merely drop that value and let the parse go on.
    if (opens && depth >= kMaxJsonDepth) throw TooDeep{};
    return true;
  };
  try {
    // The last two arguments turn on exceptions, which the handlers below rely on, and skipping of
    // comments.
    return nlohmann::json::parse(text, depthLimit, true, true);
  } catch (const TooDeep&) {
    Log::Error("[Data] " + source + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  } catch (const nlohmann::json::parse_error& e) {
    // The library counts bytes from 1 and Where takes an offset from 0, hence the step back; 0
    // stays 0 so that the subtraction can't wrap.
    Log::Error("[Data] " + source + ": malformed JSON at " + Where(text, e.byte > 0 ? e.byte - 1 : 0));
  } catch (const nlohmann::json::exception& e) {
    // Must follow parse_error, which derives from this type. A number too big for a double, such
    // as 1e999, ends up here and carries no position.
    Log::Error("[Data] " + source + ": malformed JSON (" + e.what() + ")");
  }
  return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> ParseStrictJson(const std::string& text) {
  simdjson::dom::element root;
  if (JsonDocument::Parser().parse(text).get(root) != simdjson::SUCCESS) return std::nullopt;
  // The element points into the shared parser's own document, which the next parse on this thread
  // overwrites, so it is copied into a tree before returning.
  return JsonView(root).Tree();
}

// A strict failure logs nothing, since it may just mean the text has comments; ParseFull then
// reads from the start and logs if it fails too.
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& source) {
  if (std::optional<nlohmann::json> plain = ParseStrictJson(text)) return plain;
  return ParseFull(text, source);
}

std::optional<JsonDocument> ParseJsonDocument(const std::string& text, const std::string& source) {
  if (std::optional<JsonDocument> strict = JsonDocument::ParseStrict(text)) return strict;
  std::optional<nlohmann::json> tree = ParseFull(text, source);
  if (!tree) return std::nullopt;
  return JsonDocument(std::move(*tree));
}

std::optional<std::string> ReadJsonText(const std::string& file) {
  std::string error;
  std::optional<std::string> text = ReadWholeFile(file, kMaxJsonFileBytes, error);
  if (!text) Log::Error("[Data] " + file + ": " + error);
  return text;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& file) {
  std::optional<std::string> text = ReadJsonText(file);
  if (!text) return std::nullopt;
  return ParseJsonText(*text, file);
}

std::optional<JsonDocument> ReadJsonDocument(const std::string& file) {
  std::optional<std::string> text = ReadJsonText(file);
  if (!text) return std::nullopt;
  // The text may go away after this: simdjson copies strings into its document, and the tree owns
  // its own.
  return ParseJsonDocument(*text, file);
}

bool WriteJsonFile(const std::string& file, const nlohmann::json& data) {
  std::string temporary = file + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << data.dump(2) << '\n';
    // Buffered output may fail only when flushed, so success is judged here; a stream that never
    // opened fails here too.
    if (!out.flush()) {
      Log::Error("[Data] " + file + ": cannot write");
      std::remove(temporary.c_str());
      return false;
    }
  }
  // The block above has closed the stream, so the temporary file is complete before it takes the
  // target's name.
  if (std::rename(temporary.c_str(), file.c_str()) != 0) {
    Log::Error("[Data] " + file + ": cannot replace the file");
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
