// The plug for the publisher services, with a do-nothing default.
#include "game/services/PublisherLink.h"

namespace game {

namespace {

PublisherLink& Idle() {
  static PublisherLink idle;
  return idle;
}

PublisherLink* current = nullptr;

}  // namespace

PublisherLink& PublisherLink::Get() { return current ? *current : Idle(); }

void PublisherLink::Set(PublisherLink* link) { current = link; }

}  // namespace game
