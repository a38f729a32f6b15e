// A game test with the publisher's pieces in reach: the game's own assets (the ad network's
// settings, the creatives, the ad unit ids), a network that counts as reachable, the ad
// network's settings made quick and certain, and helpers to place managers and run time.
#pragma once

#include "game/support/GameTest.h"
#include "platform/data/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/AdMediation.h"
#include "platform/services/Network.h"
#include "publisher/AdsManager.h"
#include "publisher/QuorvaneAdUnitID.h"

#include <memory>
#include <string>

namespace publisher_testing {

class PublisherTest : public game_testing::GameTest {
 protected:
  PublisherTest() {
    UseGameAssets();
    engine::Network::SetReachable(true);
    engine::AdNetworkSettings& settings = Sdk().Settings();
    settings.initLatency = 0.0f;
    settings.loadLatency = 0.0f;
    settings.fillRate = 1.0f;
    settings.failFirstLoads = 0;
  }
  ~PublisherTest() override { engine::Network::SetReachable(std::nullopt); }

  static engine::AdMediation& Sdk() { return engine::AdMediation::Current(); }
  engine::AdNetworkSettings& Settings() { return Sdk().Settings(); }

  // An ad manager on a new object, with the game's ad unit ids and these values.
  publisher::AdsManager* MakeAdsManager(
      publisher::AdLoadingOrder order = publisher::AdLoadingOrder::Banner_Inter_Reward, float delay = 3.0f,
      bool showBannerOnLoad = false) {
    engine::Resources::Get<publisher::QuorvaneAdUnitID>("Settings/QuorvaneAdUnitID");
    auto made = std::make_unique<publisher::AdsManager>();
    made->adLoadingOrder = order;
    made->delay = delay;
    made->showBannerOnLoad = showBannerOnLoad;
    auto* ads = made.get();
    scene().CreateObject("AdsManager")->AddComponent(std::move(made));
    return ads;
  }

  // Runs whole seconds of frames.
  void RunSeconds(float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) Step(1, dt);
  }
};

}  // namespace publisher_testing
