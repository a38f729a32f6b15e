// Parsing of the stringised enumeration list.
#include "platform/data/EnumInfo.h"

namespace engine::detail {

// Cuts the list at its commas and trims each piece; the names are views into the list's text,
// which must outlive them.
std::vector<std::string_view> SplitEnumNames(std::string_view list) {
  std::vector<std::string_view> names;
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    size_t begin = item.find_first_not_of(" \t\n");
    size_t end = item.find_last_not_of(" \t\n");
    // Blank pieces are dropped, so a trailing comma adds no name.
    if (begin != std::string_view::npos) names.push_back(item.substr(begin, end - begin + 1));
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
  }
  return names;
}

}  // namespace engine::detail
