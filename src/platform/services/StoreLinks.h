// Opening a store page or web link in the system's browser. Every link is logged; the window
// backend may set an opener that hands it to the desktop, headless runs open nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class StoreLinks {
 public:
  using Opener = std::function<void(const std::string& url)>;

  // Opens http and https links only (logged and dropped otherwise).
  static void Open(std::string_view url);
  static bool IsWebLink(std::string_view url);
  // An empty function removes the opener.
  static void SetOpener(Opener opener);
};

}  // namespace engine
