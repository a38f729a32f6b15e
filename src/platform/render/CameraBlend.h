// A blend between two virtual cameras: a curve and a duration. A duration of 0 (or the CUT
// style) is an immediate cut.
#pragma once

#include "platform/data/EnumInfo.h"

namespace engine {

class FieldVisitor;

// The curves, by how the weight grows from 0 to 1: EASE_IN_OUT slow at both ends, EASE_IN
// slow at the start, EASE_OUT slow at the end, HARD_IN and HARD_OUT more strongly so, LINEAR
// evenly. CUSTOM has no curve data in this rig and behaves as EASE_IN_OUT.
enum class BlendStyle { CUT, EASE_IN_OUT, EASE_IN, EASE_OUT, HARD_IN, HARD_OUT, LINEAR, CUSTOM };
SS_ENUM(BlendStyle, CUT, EASE_IN_OUT, EASE_IN, EASE_OUT, HARD_IN, HARD_OUT, LINEAR, CUSTOM);

struct CameraBlend {
  BlendStyle style = BlendStyle::EASE_IN_OUT;
  float time = 2.0f;  // seconds

  // True when switching with this blend is an immediate cut.
  bool IsCut() const { return style == BlendStyle::CUT || time <= 0.0f; }
  void Fields(FieldVisitor& v);
};

// The weight of the blend at fraction `t` of its duration (t clamped to [0, 1]).
float EvaluateBlend(BlendStyle style, float t);

}  // namespace engine
