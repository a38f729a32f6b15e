// The publisher's side of the game's PublisherLink: the calls the game makes reach the
// publisher's managers through their `instance`; a manager that is not there drops the call.
#pragma once

#include "game/services/PublisherLink.h"

namespace publisher {

class PublisherServices : public game::PublisherLink {
 public:
  void TryStage(int stageNum, std::string_view stageName) override;
  void ClearStage(int stageNum, std::string_view stageName) override;
};

}  // namespace publisher
