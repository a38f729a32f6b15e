// The kinds of police unit: officers on foot, cars and helicopters.
#pragma once

#include "platform/data/EnumInfo.h"

namespace game {

enum class PoliceType { HUMAN = 0, CAR = 1, HELICOPTER = 2 };
SS_ENUM(PoliceType, HUMAN, CAR, HELICOPTER);

}  // namespace game
