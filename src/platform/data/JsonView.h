// A read-only look at one JSON value, either in the full parser's tree or in place in simdjson's
// document (see JsonDocument), so the readers of game data work on both the same way. Objects
// answer as the tree does: one value per key (the last of equal keys in the file), members in
// key order.
#pragma once

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonView {
 public:
  // Implicit: a tree reads as a view of itself wherever a view is asked for.
  JsonView(const nlohmann::json& tree) : tree_(&tree) {}
  explicit JsonView(simdjson::dom::element element) : element_(element) {}
  // A placeholder to be assigned a value before it is read.
  JsonView() = default;

  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  bool IsBool() const;
  bool IsNull() const;
  bool IsNumber() const;
  // A number written without a fraction or exponent.
  bool IsInteger() const;

  // The value of each kind; only asked of a value of that kind.
  std::string_view Text() const;
  bool Bool() const;
  double Number() const;
  long long Integer() const;

  // The member under `key` of an object; none when absent or not an object.
  std::optional<JsonView> Find(std::string_view key) const;
  // The number of items of an array.
  size_t Size() const;

  // The items of an array, in order.
  template <class Visit>
  void ForEachItem(Visit&& visit) const {
    if (tree_) {
      for (const nlohmann::json& item : *tree_) visit(JsonView(item));
      return;
    }
    simdjson::dom::array items = element_.get_array().value_unsafe();
    for (simdjson::dom::element item : items) visit(JsonView(item));
  }

  struct Member;
  // The members of an object in key order, as the tree keeps them.
  template <class Visit>
  void ForEachMember(Visit&& visit) const;

  // The members of an object as stored: in key order in a tree; in the file's order in a
  // document, where a key may come more than once (the last one counts). For lookups.
  template <class Visit>
  void ForEachMemberAsStored(Visit&& visit) const {
    if (tree_) {
      for (auto it = tree_->begin(); it != tree_->end(); ++it) visit(std::string_view(it.key()), JsonView(it.value()));
      return;
    }
    simdjson::dom::object fields = element_.get_object().value_unsafe();
    for (simdjson::dom::key_value_pair field : fields) visit(field.key, JsonView(field.value));
  }

  // The value as the full parser's tree would hold it.
  nlohmann::json Tree() const;
  // The value written compactly, as the tree's dump writes it.
  std::string Dump() const;

 private:
  std::vector<Member> SortedMembers() const;

  const nlohmann::json* tree_ = nullptr;
  simdjson::dom::element element_;
};

struct JsonView::Member {
  std::string_view key;
  JsonView value;
};

template <class Visit>
void JsonView::ForEachMember(Visit&& visit) const {
  if (tree_) {
    ForEachMemberAsStored(visit);
    return;
  }
  for (const Member& member : SortedMembers()) visit(member.key, member.value);
}

}  // namespace engine
