// Strict JSON kept as simdjson's document.
#include "platform/data/JsonDocument.h"

#include "platform/data/JsonFile.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// simdjson counts the items of a list or object only up to this; a longer one goes to the tree.
constexpr size_t kCountedItems = 0xFFFFFF;

// Whether every key of an object is its own; long objects are sorted rather than compared pair by pair.
bool KeysDiffer(simdjson::dom::object fields) {
  constexpr size_t kShort = 16;
  if (fields.size() <= kShort) {
    for (auto a = fields.begin(); a != fields.end(); ++a) {
      auto b = a;
      for (++b; b != fields.end(); ++b) {
        if (a.key() == b.key()) return false;
      }
    }
    return true;
  }
  std::vector<std::string_view> keys;
  keys.reserve(fields.size());
  for (simdjson::dom::key_value_pair field : fields) keys.push_back(field.key);
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

bool Within(simdjson::dom::element value, int depth, bool asDocument);

// Scalars are always within the limits; only lists and objects are walked into.
bool ItemWithin(simdjson::dom::element item, int depth, bool asDocument) {
  simdjson::dom::element_type type = item.type();
  bool nested = type == simdjson::dom::element_type::ARRAY || type == simdjson::dom::element_type::OBJECT;
  return !nested || Within(item, depth, asDocument);
}

bool Within(simdjson::dom::element value, int depth, bool asDocument) {
  switch (value.type()) {
    case simdjson::dom::element_type::ARRAY: {
      if (depth >= kMaxJsonDepth) return false;
      simdjson::dom::array items = value.get_array().value_unsafe();
      if (asDocument && items.size() >= kCountedItems) return false;
      for (simdjson::dom::element item : items) {
        if (!ItemWithin(item, depth + 1, asDocument)) return false;
      }
      return true;
    }
    case simdjson::dom::element_type::OBJECT: {
      if (depth >= kMaxJsonDepth) return false;
      simdjson::dom::object fields = value.get_object().value_unsafe();
      if (asDocument && (fields.size() >= kCountedItems || !KeysDiffer(fields))) return false;
      for (simdjson::dom::key_value_pair field : fields) {
        if (!ItemWithin(field.value, depth + 1, asDocument)) return false;
      }
      return true;
    }
    default: return true;
  }
}

}  // namespace

JsonDocument::JsonDocument(nlohmann::json tree) : tree_(std::move(tree)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

bool JsonDocument::WithinLimits(simdjson::dom::element value, bool asDocument) { return Within(value, 0, asDocument); }

std::optional<JsonDocument> JsonDocument::ParseStrict(const std::string& text) {
  // One parser per thread keeps its working buffers for the next file; the document is its own.
  thread_local simdjson::dom::parser parser;
  JsonDocument document;
  document.strict_ = std::make_unique<simdjson::dom::document>();
  simdjson::dom::element root;
  if (parser.parse_into_document(*document.strict_, text).get(root) != simdjson::SUCCESS) return std::nullopt;
  if (!WithinLimits(root, true)) return std::nullopt;
  return document;
}

JsonView JsonDocument::Root() const { return strict_ ? JsonView(strict_->root()) : JsonView(tree_); }

}  // namespace engine
