// Forwarding of the game's calls to the publisher's managers.
#include "publisher/PublisherServices.h"

#include "publisher/events/EventsManager.h"

namespace publisher {

void PublisherServices::TryStage(int stageNum, std::string_view stageName) {
  if (EventsManager::instance) EventsManager::instance->TryStage(stageNum, stageName);
}

void PublisherServices::ClearStage(int stageNum, std::string_view stageName) {
  if (EventsManager::instance) EventsManager::instance->ClearStage(stageNum, stageName);
}

}  // namespace publisher
