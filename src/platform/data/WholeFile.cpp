// Reading whole files, with the checks every reader of outside files needs.
#include "platform/data/WholeFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

// Reads a file into a string behind three checks: it must be a regular file, its reported size
// must fit `maxBytes`, and so must the bytes actually read. A failure returns no text and sets
// `error`; success leaves `error` as it was.
std::optional<std::string> ReadWholeFile(const std::string& file, size_t maxBytes, std::string& error) {
  std::error_code code;
  std::filesystem::file_status status = std::filesystem::status(file, code);
  if (!std::filesystem::exists(status)) {
    error = "file not found";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = "not a file";
    return std::nullopt;
  }
  std::uintmax_t size = std::filesystem::file_size(file, code);
  if (!code && size > maxBytes) {
    error = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  std::string text;
  if (!code) text.reserve(static_cast<size_t>(size));  // one block, not one per doubling
  char buffer[1 << 16];
  // The last, short block makes read() fail but leaves gcount() above zero, so its bytes are still
  // appended.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    // Counted again because the size may be unknown or the file may grow while it is read.
    if (text.size() > maxBytes) {
      error = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    error = "cannot be read";
    return std::nullopt;
  }
  return text;
}

}  // namespace engine
