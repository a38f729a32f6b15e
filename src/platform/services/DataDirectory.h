// Where saved progress and logs live: $XDG_DATA_HOME/snatch-street (or
// ~/.local/share/snatch-street), unless the command line or a test moves it.
#pragma once

#include <string>

namespace engine {

class DataDirectory {
 public:
  // The folder, created on first use; "." when no folder can be made.
  static const std::string& Get();
  static void Set(std::string directory);
};

}  // namespace engine
