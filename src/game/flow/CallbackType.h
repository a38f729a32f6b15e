// The kinds of event the event bus carries. Events carry no data: a listener reads the new
// values from whoever raised the event.
#pragma once

#include "platform/data/EnumInfo.h"

namespace game {

enum class CallbackType {
  NONE = 0,
  ON_CHANGE_CRIMESTAR = 1,
  ON_CHANGE_INCOME = 2,
  ON_CHANGE_GAMESTATE = 3,
  ON_CHANGE_STUFF = 4,
  ON_CHANGE_MONEY = 5,
  ON_CHANGE_UPGRADE_LEVEL = 6,
};
SS_ENUM(CallbackType, NONE, ON_CHANGE_CRIMESTAR, ON_CHANGE_INCOME, ON_CHANGE_GAMESTATE, ON_CHANGE_STUFF,
        ON_CHANGE_MONEY, ON_CHANGE_UPGRADE_LEVEL);

inline constexpr int kCallbackTypeCount = 7;

}  // namespace game
