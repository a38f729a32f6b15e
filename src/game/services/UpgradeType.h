// The two upgrades the lobby sells: more income per good, and a faster run.
#pragma once

#include "platform/data/EnumInfo.h"

namespace game {

enum class UpgradeType { MONEY = 0, SPEED = 1 };
SS_ENUM(UpgradeType, MONEY, SPEED);

}  // namespace game
