// Whether an obstacle only spins or also slides across its lane.
#pragma once

#include "platform/data/EnumInfo.h"

namespace game {

enum class ObstacleType { STATIC = 0, MOVE = 1 };
SS_ENUM(ObstacleType, STATIC, MOVE);

}  // namespace game
