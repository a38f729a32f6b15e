// The registry of integrated SDKs: a map by name.
#include "platform/sdk/IntegratedServices.h"

#include <map>

namespace engine {

namespace {

// Holds one service per name in a map built on first use.
std::map<std::string, IntegratedService, std::less<>>& Registry() {
  static std::map<std::string, IntegratedService, std::less<>> registry;
  return registry;
}

}  // namespace

void IntegratedServices::Register(std::string_view name, IntegratedService service) {
  Registry()[std::string(name)] = std::move(service);
}

void IntegratedServices::Unregister(std::string_view name) {
  auto it = Registry().find(name);
  if (it != Registry().end()) Registry().erase(it);
}

// The pointer leads into the map: other registrations leave it valid, unregistering its name makes
// it dangle, and registering that name again changes the service behind it.
const IntegratedService* IntegratedServices::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

}  // namespace engine
