// Keys of a hardware keyboard, as game code and input scripts name them.
#pragma once

#include "platform/data/EnumInfo.h"

#include <cstddef>

namespace engine {

// Lists the keys and registers their names, so that a script's text can be turned into a value.
// The values run from 0 without gaps, as Input uses them as indexes into its buttons.
enum class KeyCode {
  NONE,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  ALPHA0,
  ALPHA1,
  ALPHA2,
  ALPHA3,
  ALPHA4,
  ALPHA5,
  ALPHA6,
  ALPHA7,
  ALPHA8,
  ALPHA9,
  LEFT_ARROW,
  RIGHT_ARROW,
  UP_ARROW,
  DOWN_ARROW,
  SPACE,
  RETURN,
  ESCAPE,
  BACKSPACE,
  TAB,
  LEFT_SHIFT,
  RIGHT_SHIFT,
  LEFT_CONTROL,
  RIGHT_CONTROL,
};
SS_ENUM(KeyCode, NONE, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, ALPHA0, ALPHA1,
        ALPHA2, ALPHA3, ALPHA4, ALPHA5, ALPHA6, ALPHA7, ALPHA8, ALPHA9, LEFT_ARROW, RIGHT_ARROW, UP_ARROW, DOWN_ARROW,
        SPACE, RETURN, ESCAPE, BACKSPACE, TAB, LEFT_SHIFT, RIGHT_SHIFT, LEFT_CONTROL, RIGHT_CONTROL);

// Relies on RIGHT_CONTROL being the last key; one added after it would fall outside Input's array.
inline constexpr size_t kKeyCodeCount = static_cast<size_t>(KeyCode::RIGHT_CONTROL) + 1;

}  // namespace engine
