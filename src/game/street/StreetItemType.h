// The kinds of pickup: a magnet, a speed boost, a jump pad and the small money rewards laid out
// along a jump pad's arc.
#pragma once

#include "platform/data/EnumInfo.h"

namespace game {

enum class StreetItemType { MAGNET = 0, BOOST = 1, JUMP = 2, JUMP_BONUS = 3 };
SS_ENUM(StreetItemType, MAGNET, BOOST, JUMP, JUMP_BONUS);

}  // namespace game
