// Where a value being read or written sits: the file, the object path and the component,
// so every problem with data is reported with all three.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Views of texts the reader or writer holds while it works.
struct DataContext {
  std::string_view file;
  std::string_view objectPath;
  std::string_view component;

  // "file: object 'path', Component.field: message", for the log.
  std::string Describe(std::string_view field, std::string_view message) const;
  // Logs an error about a field with the file, object and component.
  void Error(std::string_view field, std::string_view message) const;
};

}  // namespace engine
