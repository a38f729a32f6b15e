// JSON files on disk.
#include "platform/data/JsonFile.h"

#include "platform/core/Log.h"
#include "platform/data/WholeFile.h"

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

// Thrown by the parse callback when arrays and objects nest deeper than allowed.
struct TooDeep {};

}  // namespace

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& source) {
  auto depthLimit = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    bool opens =
        event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
    if (opens && depth >= kMaxJsonDepth) throw TooDeep{};
    return true;
  };
  try {
    return nlohmann::json::parse(text, depthLimit, true, true);
  } catch (const TooDeep&) {
    Log::Error("[Data] " + source + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  } catch (const nlohmann::json::parse_error& e) {
    Log::Error("[Data] " + source + ": malformed JSON at " + Where(text, e.byte > 0 ? e.byte - 1 : 0));
  } catch (const nlohmann::json::exception& e) {
    Log::Error("[Data] " + source + ": malformed JSON (" + e.what() + ")");
  }
  return std::nullopt;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& file) {
  std::string error;
  std::optional<std::string> text = ReadWholeFile(file, kMaxJsonFileBytes, error);
  if (!text) {
    Log::Error("[Data] " + file + ": " + error);
    return std::nullopt;
  }
  return ParseJsonText(*text, file);
}

bool WriteJsonFile(const std::string& file, const nlohmann::json& data) {
  std::string temporary = file + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << data.dump(2) << '\n';
    if (!out.flush()) {
      Log::Error("[Data] " + file + ": cannot write");
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), file.c_str()) != 0) {
    Log::Error("[Data] " + file + ": cannot replace the file");
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
