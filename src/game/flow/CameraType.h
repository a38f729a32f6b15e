// The views of the game, each the index of one virtual camera in the camera director.
#pragma once

#include "platform/data/EnumInfo.h"

namespace game {

enum class CameraType { CRIME0 = 0, CRIME3 = 1, CRIME5 = 2, LOBBY = 3, END_PLACE = 4, END_STACK = 5, END_GAME = 6 };
SS_ENUM(CameraType, CRIME0, CRIME3, CRIME5, LOBBY, END_PLACE, END_STACK, END_GAME);

inline constexpr int kCameraTypeCount = 7;

}  // namespace game
