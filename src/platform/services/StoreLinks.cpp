// Store links: logged, then handed to the backend's opener if there is one.
#include "platform/services/StoreLinks.h"

#include "platform/core/Log.h"

#include <algorithm>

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
  if (!IsWebLink(url)) {
    Log::Warning("[StoreLinks] Only http and https links are opened, not '" + std::string(url) + "'");
    return;
  }
  Log::Info("[StoreLinks] Open " + std::string(url));
  if (CurrentOpener()) CurrentOpener()(std::string(url));
}

bool StoreLinks::IsWebLink(std::string_view url) {
  const bool scheme = url.starts_with("https://") || url.starts_with("http://");
  // No spaces or control characters: the link goes to another program as it stands.
  return scheme && std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

void StoreLinks::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

}  // namespace engine
