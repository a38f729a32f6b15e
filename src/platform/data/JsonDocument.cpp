// Strict JSON kept as simdjson's document.
#include "platform/data/JsonDocument.h"

#include "platform/data/JsonFile.h"

#include <new>

namespace engine {

// Holds a parsed JSON file in one of two forms, and a set strict_ tells which. ParseStrict lets
// the thread's parser fill a heap document that this object owns, so the result outlives the
// parser's next file. The tree constructor takes the fallback form, and Root picks between them
// for readers.
JsonDocument::JsonDocument(nlohmann::json tree) : tree_(std::move(tree)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

simdjson::dom::parser& JsonDocument::Parser() {
  // Runs at a thread's first call; later calls reuse the parser and its grown buffers.
  thread_local simdjson::dom::parser parser = [] {
    simdjson::dom::parser made;
    // Growing for a bigger file later keeps the depth limit.
    if (made.allocate(simdjson::SIMDJSON_PADDING, static_cast<size_t>(kMaxJsonDepth)) != simdjson::SUCCESS) {
      throw std::bad_alloc();
    }
    return made;
  }();
  return parser;
}

std::optional<JsonDocument> JsonDocument::ParseStrict(const std::string& text) {
  JsonDocument document;
  document.strict_ = std::make_unique<simdjson::dom::document>();
  simdjson::dom::element root;
  if (Parser().parse_into_document(*document.strict_, text).get(root) != simdjson::SUCCESS) return std::nullopt;
  return document;
}

JsonView JsonDocument::Root() const { return strict_ ? JsonView(strict_->root()) : JsonView(tree_); }

}  // namespace engine
