// Store links: logged, then handed to the backend's opener if there is one.
#include "platform/services/StoreLinks.h"

#include "platform/core/Log.h"

namespace engine {

namespace {
StoreLinks::Opener& CurrentOpener() {
  static StoreLinks::Opener opener;
  return opener;
}
}  // namespace

void StoreLinks::Open(std::string_view url) {
  if (url.empty()) {
    Log::Warning("[StoreLinks] no link to open");
    return;
  }
  Log::Info("[StoreLinks] Open " + std::string(url));
  if (CurrentOpener()) CurrentOpener()(std::string(url));
}

void StoreLinks::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

}  // namespace engine
