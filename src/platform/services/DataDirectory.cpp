// The data folder.
#include "platform/services/DataDirectory.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// Holds one process-wide folder path, empty until one is chosen. Get fills it with the default on
// first use and makes the folder, while Set replaces it at any time. Get hands out a reference to
// that same string, so a reference kept by a caller shows the new path after a Set.
std::string& Chosen() {
  static std::string directory;
  return directory;
}

std::string DefaultDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/snatch-street";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/snatch-street";
  return "snatch-street-data";
}

}  // namespace

const std::string& DataDirectory::Get() {
  std::string& directory = Chosen();
  if (directory.empty()) {
    directory = DefaultDirectory();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
      Log::Error("[Data] cannot create the data folder " + directory + ": " + error.message() + "; using .");
      directory = ".";
    }
  }
  return directory;
}

void DataDirectory::Set(std::string directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) Log::Error("[Data] cannot create the data folder " + directory + ": " + error.message());
  // Kept even when the folder could not be made: unlike Get, Set does not fall back to ".".
  Chosen() = std::move(directory);
}

}  // namespace engine
