// The state of play: waiting in the lobby, running, finishing, or dead.
#pragma once

#include "platform/data/EnumInfo.h"

namespace game {

enum class GameState { LOBBY = 0, GAME = 1, ENDING = 2, DEATH = 3 };
SS_ENUM(GameState, LOBBY, GAME, ENDING, DEATH);

}  // namespace game
