// Reading a whole file into memory. Only regular files are read (a folder or a device such
// as /dev/zero is refused before reading), never more than a limit, and read errors come back
// as a reason instead of an exception.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// The bytes of `file`, at most `maxBytes` of them; none with the reason in `error` ("file not
// found", "not a file", "larger than N MiB", "cannot be read").
std::optional<std::string> ReadWholeFile(const std::string& file, size_t maxBytes, std::string& error);

}  // namespace engine
