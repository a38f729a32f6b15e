// Error texts for data problems.
#include "platform/data/DataContext.h"

#include "platform/core/Log.h"

namespace engine {

// Builds the message from whichever parts are known, and Error logs the result. With only a file
// and a field it reads "[Data] a.json, speed: bad value".
std::string DataContext::Describe(std::string_view field, std::string_view message) const {
  std::string out = "[Data] ";
  out += file;
  // A component without an object path still prints the object, as empty quotes.
  if (!objectPath.empty() || !component.empty()) {
    out += ": object '";
    out += objectPath;
    out += "'";
  }
  if (!component.empty()) {
    out += ", ";
    out += component;
    if (!field.empty()) {
      out += ".";
      out += field;
    }
  } else if (!field.empty()) {
    out += ", ";
    out += field;
  }
  out += ": ";
  out += message;
  return out;
}

void DataContext::Error(std::string_view field, std::string_view message) const {
  Log::Error(Describe(field, message));
}

}  // namespace engine
