// Easing curves for tweens: the Penner family, each mapping a time fraction 0..1 to a progress
// fraction that starts at 0 and ends at 1 (Back and Elastic overshoot on the way).
#pragma once

#include "platform/data/EnumInfo.h"

namespace engine {

enum class Ease {
  LINEAR,
  IN_SINE,
  OUT_SINE,
  IN_OUT_SINE,
  IN_QUAD,
  OUT_QUAD,
  IN_OUT_QUAD,
  IN_CUBIC,
  OUT_CUBIC,
  IN_OUT_CUBIC,
  IN_QUART,
  OUT_QUART,
  IN_OUT_QUART,
  IN_QUINT,
  OUT_QUINT,
  IN_OUT_QUINT,
  IN_EXPO,
  OUT_EXPO,
  IN_OUT_EXPO,
  IN_CIRC,
  OUT_CIRC,
  IN_OUT_CIRC,
  IN_ELASTIC,
  OUT_ELASTIC,
  IN_OUT_ELASTIC,
  IN_BACK,
  OUT_BACK,
  IN_OUT_BACK,
  IN_BOUNCE,
  OUT_BOUNCE,
  IN_OUT_BOUNCE,
};
SS_ENUM(Ease, LINEAR, IN_SINE, OUT_SINE, IN_OUT_SINE, IN_QUAD, OUT_QUAD, IN_OUT_QUAD, IN_CUBIC, OUT_CUBIC, IN_OUT_CUBIC,
        IN_QUART, OUT_QUART, IN_OUT_QUART, IN_QUINT, OUT_QUINT, IN_OUT_QUINT, IN_EXPO, OUT_EXPO, IN_OUT_EXPO, IN_CIRC,
        OUT_CIRC, IN_OUT_CIRC, IN_ELASTIC, OUT_ELASTIC, IN_OUT_ELASTIC, IN_BACK, OUT_BACK, IN_OUT_BACK, IN_BOUNCE,
        OUT_BOUNCE, IN_OUT_BOUNCE);

// The curve of every tween that names none.
inline constexpr Ease kDefaultEase = Ease::OUT_QUAD;

// The progress at time fraction t; t is taken as 0..1 (values outside are clamped).
float EaseValue(Ease ease, float t);

}  // namespace engine
