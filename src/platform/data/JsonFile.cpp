// JSON files on disk.
#include "platform/data/JsonFile.h"

#include "platform/core/Log.h"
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

// The tree of a value simdjson has read, as the library's own parser would build it: integers
// without a sign are unsigned, the last of two equal keys wins. Built in place, so no value is
// moved or copied on its way up.
void ToTree(simdjson::dom::element value, int depth, nlohmann::json& out) {
  switch (value.type()) {
    case simdjson::dom::element_type::ARRAY: {
      if (depth >= kMaxJsonDepth) throw TooDeep{};
      simdjson::dom::array items = value.get_array().value_unsafe();
      out = nlohmann::json::array();
      auto& list = out.get_ref<nlohmann::json::array_t&>();
      list.reserve(items.size());
      for (simdjson::dom::element item : items) ToTree(item, depth + 1, list.emplace_back());
      return;
    }
    case simdjson::dom::element_type::OBJECT: {
      if (depth >= kMaxJsonDepth) throw TooDeep{};
      simdjson::dom::object fields = value.get_object().value_unsafe();
      out = nlohmann::json::object();
      for (simdjson::dom::key_value_pair field : fields) ToTree(field.value, depth + 1, out[std::string(field.key)]);
      return;
    }
    case simdjson::dom::element_type::INT64: {
      int64_t number = value.get_int64().value_unsafe();
      if (number >= 0) {
        out = static_cast<nlohmann::json::number_unsigned_t>(number);
      } else {
        out = number;
      }
      return;
    }
    case simdjson::dom::element_type::UINT64: out = value.get_uint64().value_unsafe(); return;
    case simdjson::dom::element_type::DOUBLE: out = value.get_double().value_unsafe(); return;
    case simdjson::dom::element_type::STRING: out = std::string(value.get_string().value_unsafe()); return;
    case simdjson::dom::element_type::BOOL: out = value.get_bool().value_unsafe(); return;
    case simdjson::dom::element_type::NULL_VALUE: out = nullptr; return;
  }
}

}  // namespace

std::optional<nlohmann::json> ParseStrictJson(const std::string& text) {
  // One parser per thread: it keeps its buffers for the next file.
  thread_local simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(text).get(root) != simdjson::SUCCESS) return std::nullopt;
  try {
    nlohmann::json tree;
    ToTree(root, 0, tree);
    return tree;
  } catch (const TooDeep&) {
    return std::nullopt;
  }
}

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& source) {
  if (std::optional<nlohmann::json> plain = ParseStrictJson(text)) return plain;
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
