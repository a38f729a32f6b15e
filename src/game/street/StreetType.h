// The kinds of street content, each with its own component (the contact handler treats a street
// object of a kind as that kind's component).
#pragma once

#include "platform/data/EnumInfo.h"

namespace game {

enum class StreetType { HUMAN = 0, OBSTACLE = 1, ITEM = 2, SPLIT = 3, SELL = 4, SELECT = 5 };
SS_ENUM(StreetType, HUMAN, OBSTACLE, ITEM, SPLIT, SELL, SELECT);

}  // namespace game
