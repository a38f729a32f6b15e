// Names of enumeration values, so data files and traces write enumerations by name.
// Declare next to the enumeration: SS_ENUM(GameState, LOBBY, GAME, ENDING, DEATH);
#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct EnumEntry {
  std::string_view name;
  int value;
};

class EnumInfo {
 public:
  EnumInfo(std::string_view typeName, std::vector<EnumEntry> entries)
      : typeName_(typeName), entries_(std::move(entries)) {}

  std::string_view TypeName() const { return typeName_; }
  const std::vector<EnumEntry>& Entries() const { return entries_; }
  // The name of a value; empty for a value that has none.
  std::string_view NameOf(int value) const {
    for (const EnumEntry& e : entries_) {
      if (e.value == value) return e.name;
    }
    return {};
  }
  std::optional<int> ValueOf(std::string_view name) const {
    for (const EnumEntry& e : entries_) {
      if (e.name == name) return e.value;
    }
    return std::nullopt;
  }

 private:
  std::string_view typeName_;
  std::vector<EnumEntry> entries_;
};

// SS_ENUM defines SsEnumInfo(E*) beside the enumeration; argument-dependent lookup finds it.
template <class E>
const EnumInfo& EnumInfoOf() {
  return SsEnumInfo(static_cast<E*>(nullptr));
}

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  SsEnumInfo(static_cast<E*>(nullptr));
};

template <class E>
std::string_view EnumName(E value) {
  return EnumInfoOf<E>().NameOf(static_cast<int>(value));
}

namespace detail {
// Splits "A, B, C" into names; the values come from the enumeration itself.
std::vector<std::string_view> SplitEnumNames(std::string_view list);
}  // namespace detail

}  // namespace engine

#define SS_ENUM_VALUES_(E, ...)         \
  [] {                                  \
    using enum E;                       \
    return std::vector<E>{__VA_ARGS__}; \
  }()

// Declares the names of an enumeration's values, in the enumeration's own namespace.
#define SS_ENUM(E, ...)                                            \
  inline const ::engine::EnumInfo& SsEnumInfo(E*) {                \
    static const ::engine::EnumInfo info = [] {                    \
      std::vector<::engine::EnumEntry> entries;                    \
      auto names = ::engine::detail::SplitEnumNames(#__VA_ARGS__); \
      size_t i = 0;                                                \
      for (E v : SS_ENUM_VALUES_(E, __VA_ARGS__)) {                \
        entries.push_back({names[i++], static_cast<int>(v)});      \
      }                                                            \
      return ::engine::EnumInfo(#E, std::move(entries));           \
    }();                                                           \
    return info;                                                   \
  }
