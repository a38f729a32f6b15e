// The attribution SDK is not linked into every build; the ad manager reaches it only by name,
// as a phone build looks a type up in its code module. A build that carries it registers its
// static entry points here under their type and method names; a build without it finds
// nothing and those steps are skipped.
#pragma once

#include "platform/sdk/AdInfo.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class AttributionLookup {
 public:
  using CustomUserIdSetter = std::function<void(const std::string& userId)>;
  using AdDataSender = std::function<void(std::span<const AdInfo> args)>;

  // "QuorvaneAttribution" (main type) with its static "SetCustomUserId".
  static CustomUserIdSetter FindCustomUserIdSetter(std::string_view typeName);
  // "QuorvaneAttributionAdData" (the ad-data sender type) with its static "SendAdData".
  static AdDataSender FindAdDataSender(std::string_view typeName);

  static void RegisterCustomUserIdSetter(std::string typeName, CustomUserIdSetter setter);
  static void RegisterAdDataSender(std::string typeName, AdDataSender sender);
  // Forgets every registration (tests).
  static void Clear();
};

}  // namespace engine
