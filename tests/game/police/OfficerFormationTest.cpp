// The officers' places: officers i and i + 8 share one, and a kept place is worked out anew as
// soon as the cars or the sight line change.
#include "game/police/OfficerFormation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

using engine::Vec3;
using game::OfficerFormation;
using game::PoliceCarLanes;
using game::PoliceSightLine;

// The place as worked out without keeping anything.
Vec3 Fresh(size_t index, const PoliceSightLine& sight, const PoliceCarLanes& cars) {
  return cars.KeepOff(sight.Clear(OfficerFormation::BasePlace(index)));
}

void ExpectSameBits(Vec3 a, Vec3 b, size_t index) {
  EXPECT_EQ(std::bit_cast<uint32_t>(a.x), std::bit_cast<uint32_t>(b.x)) << "officer " << index;
  EXPECT_EQ(std::bit_cast<uint32_t>(a.y), std::bit_cast<uint32_t>(b.y)) << "officer " << index;
  EXPECT_EQ(std::bit_cast<uint32_t>(a.z), std::bit_cast<uint32_t>(b.z)) << "officer " << index;
}

TEST(OfficerFormationTest, KeptPlacesFollowTheCarsAndTheSightLine) {
  PoliceCarLanes cars;
  cars.SetCarHalfSize({2.5f, 2.0f, 5.0f});
  cars.Clear();
  cars.Add({-9, 0, -8});  // covers the first pair's left place
  const PoliceSightLine behind({0, 0, 0}, {0, 6, -20});
  // A camera off to the right: its line crosses the right-hand places.
  const PoliceSightLine aside({0, 0, 0}, {30, 6, -20});
  OfficerFormation formation;
  struct Step {
    const char* what;
    const PoliceSightLine* sight;
    Vec3 car;  // added to the cars before the step, unless zero
  };
  const Step steps[] = {
      {"first ask", &behind, {}},
      {"asked again, nothing changed", &behind, {}},
      {"a car drives onto another place", &behind, {12, 0, -10}},
      {"the camera moves", &aside, {}},
      {"and back", &behind, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.car.x != 0.0f) cars.Add(step.car);
    for (size_t index = 0; index < 2 * OfficerFormation::PLACES; ++index) {
      ExpectSameBits(formation.PlaceOf(index, *step.sight, cars), Fresh(index, *step.sight, cars), index);
    }
  }
  EXPECT_NE(Fresh(0, behind, cars).x, OfficerFormation::BasePlace(0).x) << "the fixture moves a place";
  for (size_t index = 0; index < OfficerFormation::PLACES; ++index) {
    ExpectSameBits(OfficerFormation::BasePlace(index), OfficerFormation::BasePlace(index + OfficerFormation::PLACES),
                   index);
  }
}

}  // namespace
