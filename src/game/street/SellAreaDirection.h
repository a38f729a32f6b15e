// The side of the street on which a sell area's stall stands.
#pragma once

#include "platform/data/EnumInfo.h"

namespace game {

enum class SellAreaDirection { LEFT = 0, RIGHT = 1 };
SS_ENUM(SellAreaDirection, LEFT, RIGHT);

}  // namespace game
