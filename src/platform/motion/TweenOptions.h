// The small choices a tween is made with: how it loops, how it turns, which clock drives it.
#pragma once

#include "platform/data/EnumInfo.h"

namespace engine {

// RESTART jumps back to the start value at every loop; YOYO plays every other loop backwards.
enum class LoopType { RESTART, YOYO };
SS_ENUM(LoopType, RESTART, YOYO);

// FAST turns the shortest way; FAST_BEYOND_360 runs each Euler angle straight from its current
// value to the target, so a target of 360 makes a full turn.
enum class RotateMode { FAST, FAST_BEYOND_360 };
SS_ENUM(RotateMode, FAST, FAST_BEYOND_360);

// GAME_TIME follows the scaled frame time (a time scale of 0 freezes the tween); REAL_TIME the
// unscaled one.
enum class TweenClock { GAME_TIME, REAL_TIME };
SS_ENUM(TweenClock, GAME_TIME, REAL_TIME);

// Loop count meaning "for ever".
inline constexpr int kEndlessLoops = -1;

}  // namespace engine
