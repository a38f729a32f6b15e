// Template paths with sibling indices.
#include "platform/data/TemplatePath.h"

#include "platform/core/GameObject.h"

#include <charconv>
#include <vector>

namespace engine {

namespace {

// Converts between an object and its path below a root, in both directions. TemplatePathOf climbs
// from the target to the root and writes one segment per object; FindByTemplatePath walks down
// again, one segment at a time. Both sides must count alike: an index counts only siblings with
// the same name, in child order, from zero.
std::string SegmentOf(const GameObject& object) {
  // The parent is used unchecked. TemplatePathOf leaves the root out of its chain, so each object
  // that comes here has one.
  const GameObject* parent = object.GetParent();
  int index = 0;
  int sameName = 0;
  for (const auto& sibling : parent->Children()) {
    if (sibling->GetName() != object.GetName()) continue;
    if (sibling.get() == &object) index = sameName;
    ++sameName;
  }
  // With children Hat, Human, Human, the last gives "Human[1]" and the first just "Hat".
  if (sameName <= 1) return object.GetName();
  return object.GetName() + "[" + std::to_string(index) + "]";
}

GameObject* FindSegment(const GameObject& parent, std::string_view segment) {
  std::string_view name = segment;
  int index = 0;
  if (segment.size() > 2 && segment.back() == ']') {
    size_t open = segment.rfind('[');
    if (open != std::string_view::npos) {
      std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
      int parsed = 0;
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
      // Only a bracket holding a whole number is an index. "Box[x]" and "Box[]" stay plain names.
      if (ec == std::errc() && end == digits.data() + digits.size()) {
        name = segment.substr(0, open);
        index = parsed;
      }
    }
  }
  for (const auto& child : parent.Children()) {
    // The index goes down only on a name match, so "Human[2]" passes two Humans and returns the
    // third.
    if (child->GetName() == name && index-- == 0) return child.get();
  }
  return nullptr;
}

}  // namespace

bool TemplatePathOf(const GameObject& root, const GameObject& target, std::string& out) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = &target; o != &root; o = o->GetParent()) {
    // Above the topmost object without meeting the root: the target is in another tree, and `out`
    // is left as it was.
    if (!o) return false;
    chain.push_back(o);
  }
  out.clear();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += SegmentOf(**it);
  }
  return true;
}

GameObject* FindByTemplatePath(GameObject& root, std::string_view path) {
  GameObject* current = &root;
  // An empty path never enters the loop and gives the root. A missing segment ends it with none.
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    current = FindSegment(*current, path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current;
}

}  // namespace engine
