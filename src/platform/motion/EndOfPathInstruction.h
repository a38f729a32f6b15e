// What a path query answers for a distance (or time) beyond either end of the path.
#pragma once

#include "platform/data/EnumInfo.h"

namespace engine {

enum class EndOfPathInstruction {
  LOOP,     // start over from the beginning
  REVERSE,  // travel back and forth between the ends
  STOP,     // stay at the end reached
};
SS_ENUM(EndOfPathInstruction, LOOP, REVERSE, STOP);

}  // namespace engine
