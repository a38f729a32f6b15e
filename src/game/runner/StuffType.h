// The kinds of good a pedestrian can carry and the runner can steal.
#pragma once

#include "platform/data/EnumInfo.h"

namespace game {

enum class StuffType { PHONE = 0, NOTEBOOK = 1, GOLD = 2, BAG = 3, POPIT = 4, BASKET = 5 };
SS_ENUM(StuffType, PHONE, NOTEBOOK, GOLD, BAG, POPIT, BASKET);

}  // namespace game
