// The scene component the game reports stage tries and clears to. At creation it starts the
// social SDK's app activation, the analytics tracker and a second analytics SDK (each only when
// the build integrates it); on a resume from a pause it reports the app activation again. A
// second copy in a later scene destroys itself and leaves the first in charge.
#pragma once

#include "platform/core/Component.h"
#include "publisher/events/EventTracker.h"

#include <map>
#include <string>
#include <string_view>

namespace publisher {

class EventsManager : public engine::Component {
  SS_OBJECT(EventsManager, engine::Component)

 public:
  static EventsManager* instance;

  void TryStage(int stageNum, std::string_view stageName) { _eventTracker.TryStage(stageNum, stageName); }
  void ClearStage(int stageNum, std::string_view stageName) { _eventTracker.ClearStage(stageNum, stageName); }
  void LogCustomEvent(std::string_view eventName, const std::map<std::string, std::string>& parameters) {
    _eventTracker.LogCustomEvent(eventName, parameters);
  }
  const EventTracker& Tracker() const { return _eventTracker; }

 protected:
  void OnCreate() override;
  void OnUpdate() override { _eventTracker.Poll(); }
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void StartSocialSdk();
  void StartSecondAnalytics();

  EventTracker _eventTracker;
};

}  // namespace publisher
