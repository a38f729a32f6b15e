// The blend curves.
#include "platform/render/CameraBlend.h"

#include "platform/core/MathUtil.h"
#include "platform/data/FieldVisitor.h"

namespace engine {

void CameraBlend::Fields(FieldVisitor& v) {
  v("style", style);
  v("time", time);
}

float EvaluateBlend(BlendStyle style, float t) {
  t = Clamp01(t);
  switch (style) {
    case BlendStyle::CUT: return 1.0f;
    case BlendStyle::LINEAR: return t;
    // Cubic Hermite curves from (0, 0) to (1, 1): flat at the eased end, slope 1 at the other.
    case BlendStyle::EASE_IN: return t * t * (2.0f - t);
    case BlendStyle::EASE_OUT: return t * (1.0f + t - t * t);
    case BlendStyle::HARD_IN: return t * t * t;
    case BlendStyle::HARD_OUT: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case BlendStyle::EASE_IN_OUT:
    case BlendStyle::CUSTOM: return t * t * (3.0f - 2.0f * t);
  }
  return t;
}

}  // namespace engine
