// The events manager's start and its reporting SDKs.
#include "publisher/events/EventsManager.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/IntegratedServices.h"

#include <exception>

namespace publisher {

// Keeps one manager in charge and starts the reporting SDKs from its OnCreate. The SDKs are
// reached through the integrated-services table, where an entry or one of its functions may be
// absent, so each start tests what it is about to call and logs a warning instead of failing. The
// social SDK is looked up afresh at each use.
SS_DEFINE_TYPE(EventsManager);

EventsManager* EventsManager::instance = nullptr;

namespace {

// Gives the service only when isInitialized and activateApp can both be called, so callers need no
// test for those two. The initialize function is not covered and is tested separately.
const engine::IntegratedService* SocialSdk() {
  const engine::IntegratedService* social = engine::IntegratedServices::Find(engine::IntegratedServices::SOCIAL_SDK);
  return social && social->isInitialized && social->activateApp ? social : nullptr;
}

}  // namespace

void EventsManager::OnCreate() {
  // The extra copy returns before it starts any SDK, and its OnDestroy leaves instance alone
  // because that points to the first copy.
  if (instance) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  StartSocialSdk();
  _eventTracker.initialize();
  StartSecondAnalytics();
}

void EventsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void EventsManager::StartSocialSdk() {
  try {
    const engine::IntegratedService* social = SocialSdk();
    if (!social || !social->initialize) {
      engine::Log::Warning("[TT] The social SDK failed to initialize: it is not integrated");
      return;
    }
    if (social->isInitialized()) {
      social->activateApp();
      return;
    }
    // The callback captures nothing and looks the service up again, so it does not depend on this
    // manager being alive when the SDK answers.
    social->initialize([] {
      const engine::IntegratedService* started = SocialSdk();
      if (started && started->isInitialized()) {
        started->activateApp();
      } else {
        engine::Log::Warning("[TT] The social SDK failed to initialize");
      }
    });
  } catch (const std::exception& e) {
    // Caught here so that OnCreate still goes on to the tracker and the second analytics SDK.
    engine::Log::Exception(std::string("[TT] ") + e.what());
    engine::Log::Warning("[TT] The social SDK failed to initialize");
  }
}

void EventsManager::StartSecondAnalytics() {
  const engine::IntegratedService* second =
      engine::IntegratedServices::Find(engine::IntegratedServices::SECOND_ANALYTICS);
  if (!second || !second->staticInitialize) {
    engine::Log::Warning(std::string("[TT] ") + std::string(engine::IntegratedServices::SECOND_ANALYTICS) +
                         " is not integrated");
    return;
  }
  engine::Log::Info(std::string("[TT] ") + std::string(engine::IntegratedServices::SECOND_ANALYTICS) + ".Initialize");
  second->staticInitialize();
}

void EventsManager::OnApplicationPause(bool paused) {
  if (paused) return;
  const engine::IntegratedService* social = SocialSdk();
  if (social && social->isInitialized()) social->activateApp();
}

}  // namespace publisher
