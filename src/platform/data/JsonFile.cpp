// JSON files on disk.
#include "platform/data/JsonFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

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

}  // namespace

std::optional<nlohmann::json> ReadJsonFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("[Data] " + file + ": file not found");
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return nlohmann::json::parse(text, nullptr, true, true);
  } catch (const nlohmann::json::parse_error& e) {
    Log::Error("[Data] " + file + ": malformed JSON at " + Where(text, e.byte > 0 ? e.byte - 1 : 0));
    return std::nullopt;
  }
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
