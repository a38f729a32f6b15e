// Checks of vectors coordinate by coordinate, for tests of positions, directions and screen points.
#pragma once

#include "platform/core/Vec3.h"

#include <gtest/gtest.h>

#include <string_view>

namespace testing_support {

// Each coordinate within `tolerance`; `label` names the case when it fails.
inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-3f,
                       std::string_view label = {}) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, std::string_view label, float tolerance = 1e-3f) {
  ExpectNear(actual, expected, tolerance, label);
}

}  // namespace testing_support
