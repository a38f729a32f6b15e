// Where a value being read or written sits: the file, the object path and the component,
// so every problem with data is reported with all three.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct DataContext {
  std::string file;
  std::string objectPath;
  std::string component;

  // "file: object 'path', Component.field: message", for the log.
  std::string Describe(std::string_view field, std::string_view message) const;
  // Logs an error about a field with the file, object and component.
  void Error(std::string_view field, std::string_view message) const;
};

}  // namespace engine
