// A JSON file's contents kept for reading: strict JSON as simdjson's document, read in place
// without building a tree; anything else (comments, a key twice in an object) as the full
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

  // The document of strict JSON within the limits of JsonFile.h, with no key twice in an
  // object; none for anything else (quiet), which the full parser then judges.
  static std::optional<JsonDocument> ParseStrict(const std::string& text);
  // Whether a value simdjson has read nests no deeper than allowed; with `asDocument`, also
  // that no object holds a key twice and no list is too long for simdjson to count.
  static bool WithinLimits(simdjson::dom::element value, bool asDocument);

  JsonView Root() const;

 private:
  JsonDocument() = default;

  std::unique_ptr<simdjson::dom::document> strict_;
  nlohmann::json tree_;
};

}  // namespace engine
