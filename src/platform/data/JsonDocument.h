// A JSON file's contents kept for reading: strict JSON as simdjson's document, read in place
// without building a tree; anything else (comments, numbers beyond a double) as the full
// parser's tree. Both read the same through Root().
#pragma once

#include "platform/data/JsonView.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

class JsonDocument {
 public:
  explicit JsonDocument(nlohmann::json tree);
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  ~JsonDocument();

  // The document of strict JSON within the limits of JsonFile.h; none for anything else
  // (quiet), which the full parser then judges.
  static std::optional<JsonDocument> ParseStrict(const std::string& text);
  // This thread's simdjson parser (it keeps its buffers for the next file). It refuses lists
  // and objects nested deeper than kMaxJsonDepth, and one level earlier when the deepest of
  // them holds a value; the full parser then reads those.
  static simdjson::dom::parser& Parser();

  JsonView Root() const;

 private:
  JsonDocument() = default;

  std::unique_ptr<simdjson::dom::document> strict_;
  nlohmann::json tree_;
};

}  // namespace engine
