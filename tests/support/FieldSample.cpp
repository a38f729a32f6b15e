// The data tests' sample component.
#include "support/FieldSample.h"

namespace testing_support {

// Ties the component to the engine's type system and hands its members to a visitor, each under a
// string key equal to the member's name.
SS_DEFINE_TYPE(FieldSample);

void FieldSample::Fields(engine::FieldVisitor& v) {
  v("flag", flag);
  v("count", count);
  v("speed", speed);
  v("label", label);
  v("offset", offset);
  v("turn", turn);
  v("tint", tint);
  v("box", box);
  v("kind", kind);
  v("target", target);
  v("hand", hand);
  v("partner", partner);
  v("spawn", spawn);
  v("rows", rows);
  v("ratios", ratios);
}

}  // namespace testing_support
