// The phone SDKs a build integrates, found by name at start-up the way phone builds find theirs
// by reflection: the social SDK's app activation, a second analytics SDK started by name, and the
// ad-mediation SDK's revenue callbacks. A build (or a test) registers what it carries; on this
// machine nothing is registered, so the publisher layer logs that they are not integrated.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// One paid ad impression, as the ad-mediation SDK reports it.
struct AdRevenueInfo {
  std::string networkName;
  std::string placement;
  double revenue = 0.0;
};

using AdRevenueHandler = std::function<void(const std::string& adUnitId, const AdRevenueInfo& info)>;

// What an integrated SDK offers; a member left empty is a part the SDK does not have.
struct IntegratedService {
  // Social SDK: its state, its start (with a completion) and its app-activation report.
  std::function<bool()> isInitialized;
  std::function<void(std::function<void()> done)> initialize;
  std::function<void()> activateApp;
  // A second analytics SDK: its public static "Initialize", without arguments.
  std::function<void()> staticInitialize;
  // Ad mediation: subscribes to the revenue-paid event of an ad kind ("Interstitial",
  // "Rewarded", "Banner"); false when the SDK has no such callback.
  std::function<bool(std::string_view adKind, AdRevenueHandler handler)> subscribeRevenuePaid;
};

class IntegratedServices {
 public:
  // The names the publisher layer looks for.
  static constexpr std::string_view SOCIAL_SDK = "Socialite.SocialSdk";
  static constexpr std::string_view SECOND_ANALYTICS = "Tallyhook.TallyhookAnalytics";
  static constexpr std::string_view AD_MEDIATION = "Quorvane.QuorvaneSdk";

  static void Register(std::string_view name, IntegratedService service);
  static void Unregister(std::string_view name);
  // The registered SDK, or none.
  static const IntegratedService* Find(std::string_view name);
};

}  // namespace engine
