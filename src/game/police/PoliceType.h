// The kinds of police unit: officers on foot, cars and helicopters.
#pragma once

#include "platform/data/EnumInfo.h"

#include <cstddef>

namespace game {

enum class PoliceType { HUMAN = 0, CAR = 1, HELICOPTER = 2 };
inline constexpr size_t POLICE_TYPE_COUNT = 3;
SS_ENUM(PoliceType, HUMAN, CAR, HELICOPTER);

}  // namespace game
