// Reading JSON values in a tree or in place in a document.
#include "platform/data/JsonView.h"

#include <algorithm>

namespace engine {

namespace {

using simdjson::dom::element_type;

// The tree of a value simdjson has read, as the library's own parser would build it: integers
// without a sign are unsigned, the last of two equal keys wins. Built in place, so no value is
// moved or copied on its way up.
void ToTree(simdjson::dom::element value, nlohmann::json& out) {
  switch (value.type()) {
    case element_type::ARRAY: {
      simdjson::dom::array items = value.get_array().value_unsafe();
      out = nlohmann::json::array();
      auto& list = out.get_ref<nlohmann::json::array_t&>();
      list.reserve(items.size());
      for (simdjson::dom::element item : items) ToTree(item, list.emplace_back());
      return;
    }
    case element_type::OBJECT: {
      out = nlohmann::json::object();
      simdjson::dom::object fields = value.get_object().value_unsafe();
      for (simdjson::dom::key_value_pair field : fields) {
        ToTree(field.value, out[std::string(field.key)]);
      }
      return;
    }
    case element_type::INT64: {
      int64_t number = value.get_int64().value_unsafe();
      if (number >= 0) {
        out = static_cast<nlohmann::json::number_unsigned_t>(number);
      } else {
        out = number;
      }
      return;
    }
    case element_type::UINT64: out = value.get_uint64().value_unsafe(); return;
    case element_type::DOUBLE: out = value.get_double().value_unsafe(); return;
    case element_type::STRING: out = std::string(value.get_string().value_unsafe()); return;
    case element_type::BOOL: out = value.get_bool().value_unsafe(); return;
    case element_type::NULL_VALUE: out = nullptr; return;
  }
}

}  // namespace

bool JsonView::IsObject() const { return tree_ ? tree_->is_object() : element_.type() == element_type::OBJECT; }
bool JsonView::IsArray() const { return tree_ ? tree_->is_array() : element_.type() == element_type::ARRAY; }
bool JsonView::IsString() const { return tree_ ? tree_->is_string() : element_.type() == element_type::STRING; }
bool JsonView::IsBool() const { return tree_ ? tree_->is_boolean() : element_.type() == element_type::BOOL; }
bool JsonView::IsNull() const { return tree_ ? tree_->is_null() : element_.type() == element_type::NULL_VALUE; }

bool JsonView::IsNumber() const {
  if (tree_) return tree_->is_number();
  element_type type = element_.type();
  return type == element_type::INT64 || type == element_type::UINT64 || type == element_type::DOUBLE;
}

bool JsonView::IsInteger() const {
  if (tree_) return tree_->is_number_integer();
  element_type type = element_.type();
  return type == element_type::INT64 || type == element_type::UINT64;
}

std::string_view JsonView::Text() const {
  if (tree_) return tree_->get_ref<const std::string&>();
  return element_.get_string().value_unsafe();
}

bool JsonView::Bool() const { return tree_ ? tree_->get<bool>() : element_.get_bool().value_unsafe(); }

double JsonView::Number() const { return tree_ ? tree_->get<double>() : element_.get_double().value_unsafe(); }

long long JsonView::Integer() const {
  if (tree_) return tree_->get<long long>();
  if (element_.type() == element_type::UINT64) return static_cast<long long>(element_.get_uint64().value_unsafe());
  return element_.get_int64().value_unsafe();
}

std::optional<JsonView> JsonView::Find(std::string_view key) const {
  if (tree_) {
    if (!tree_->is_object()) return std::nullopt;
    auto it = tree_->find(key);
    if (it == tree_->end()) return std::nullopt;
    return JsonView(*it);
  }
  simdjson::dom::object fields;
  if (element_.get_object().get(fields) != simdjson::SUCCESS) return std::nullopt;
  std::optional<JsonView> found;
  for (simdjson::dom::key_value_pair field : fields) {
    if (field.key == key) found = JsonView(field.value);  // the last of equal keys counts
  }
  return found;
}

size_t JsonView::Size() const {
  if (tree_) return tree_->size();
  simdjson::dom::array items = element_.get_array().value_unsafe();
  // simdjson counts only up to this; a longer list is counted here.
  constexpr size_t kCounted = 0xFFFFFF;
  size_t size = items.size();
  if (size < kCounted) return size;
  size = 0;
  for ([[maybe_unused]] simdjson::dom::element item : items) ++size;
  return size;
}

std::vector<JsonView::Member> JsonView::SortedMembers() const {
  simdjson::dom::object fields = element_.get_object().value_unsafe();
  std::vector<Member> members;
  members.reserve(fields.size());
  auto fill = [&] {
    for (simdjson::dom::key_value_pair field : fields) members.push_back({field.key, JsonView(field.value)});
  };
  auto byKey = [](const Member& a, const Member& b) { return a.key < b.key; };
  auto sameKey = [](const Member& a, const Member& b) { return a.key == b.key; };
  fill();
  std::sort(members.begin(), members.end(), byKey);
  if (std::adjacent_find(members.begin(), members.end(), sameKey) == members.end()) return members;
  // A key given twice: sorted again keeping the file's order among equal keys, so that the
  // last of them is the one kept, as in the tree.
  members.clear();
  fill();
  std::stable_sort(members.begin(), members.end(), byKey);
  auto kept = std::unique(members.rbegin(), members.rend(), sameKey);
  members.erase(members.begin(), kept.base());
  return members;
}

nlohmann::json JsonView::Tree() const {
  if (tree_) return *tree_;
  nlohmann::json tree;
  ToTree(element_, tree);
  return tree;
}

std::string JsonView::Dump() const { return tree_ ? tree_->dump() : Tree().dump(); }

}  // namespace engine
