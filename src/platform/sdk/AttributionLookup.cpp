// The by-name registry of the attribution SDK's static entry points.
#include "platform/sdk/AttributionLookup.h"

#include <map>

namespace engine {

namespace {
// Keeps two separate maps from type name to entry point, so a name registered as a setter is not
// found as a sender. A lookup returns a copy of the function, and an unknown name gives an empty
// one, which the caller must test before calling.
struct Registry {
  std::map<std::string, AttributionLookup::CustomUserIdSetter, std::less<>> setters;
  std::map<std::string, AttributionLookup::AdDataSender, std::less<>> senders;
};
Registry& Entries() {
  // Built on first use, so a registration made during static initialisation finds the maps ready.
  static Registry registry;
  return registry;
}
}  // namespace

AttributionLookup::CustomUserIdSetter AttributionLookup::FindCustomUserIdSetter(std::string_view typeName) {
  auto found = Entries().setters.find(typeName);
  return found == Entries().setters.end() ? CustomUserIdSetter{} : found->second;
}

AttributionLookup::AdDataSender AttributionLookup::FindAdDataSender(std::string_view typeName) {
  auto found = Entries().senders.find(typeName);
  return found == Entries().senders.end() ? AdDataSender{} : found->second;
}

void AttributionLookup::RegisterCustomUserIdSetter(std::string typeName, CustomUserIdSetter setter) {
  // Registering the same name again replaces the earlier setter.
  Entries().setters.insert_or_assign(std::move(typeName), std::move(setter));
}

void AttributionLookup::RegisterAdDataSender(std::string typeName, AdDataSender sender) {
  Entries().senders.insert_or_assign(std::move(typeName), std::move(sender));
}

void AttributionLookup::Clear() {
  Entries().setters.clear();
  Entries().senders.clear();
}

}  // namespace engine
