// Laying out stage JSON.
#include "JsonLayout.h"

#include <iterator>

namespace stages {

using json = nlohmann::ordered_json;

std::string Inline(const json& j) {
  if (!j.is_object() && !j.is_array()) return j.dump();
  std::string out = j.is_object() ? "{" : "[";
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it != j.begin()) out += ", ";
    if (j.is_object()) out += json(it.key()).dump() + ": ";
    out += Inline(*it);
  }
  return out + (j.is_object() ? "}" : "]");
}

// Tries the one-line form first at every level; a list or object too long for it is opened and its
// members go through the same test one level deeper.
void Layout(const json& j, size_t depth, std::string& out) {
  std::string flat = Inline(j);
  // At depth 2 the indent takes 4 of the 110, leaving 106 characters for a flat value. A plain
  // value cannot be split, so it is written whatever its length.
  if (flat.size() + depth * 2 <= 110 || (!j.is_object() && !j.is_array())) {
    out += flat;
    return;
  }
  out += j.is_object() ? "{\n" : "[\n";
  for (auto it = j.begin(); it != j.end(); ++it) {
    out.append((depth + 1) * 2, ' ');
    if (j.is_object()) out += json(it.key()).dump() + ": ";
    Layout(*it, depth + 1, out);
    out += std::next(it) == j.end() ? "\n" : ",\n";
  }
  out.append(depth * 2, ' ');
  out += j.is_object() ? "}" : "]";
}

}  // namespace stages
