// Which way a walking pedestrian goes: along its own forward axis or against it.
#pragma once

#include "platform/data/EnumInfo.h"

namespace game {

enum class MoveDirection { FORWARD = 0, BACK = 1 };
SS_ENUM(MoveDirection, FORWARD, BACK);

}  // namespace game
