// The places of the officers on foot, in the police frame (x sideways, z forward): pairs, one
// each side, each pair further out and further back, four pairs in all, so officers i and
// i + 8 share a place. A place is moved out of the camera's sight line and then off the cars.
// Every officer asks for his place every frame; the places worked out for one sight line and
// one set of cars are kept until either changes, bit for bit.
#pragma once

#include "game/police/PoliceCarLanes.h"
#include "game/police/PoliceSightLine.h"
#include "platform/core/Vec3.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

class OfficerFormation {
 public:
  static constexpr size_t PLACES = 8;
  static constexpr float SIDE = 8.0f;
  static constexpr float BEHIND = 5.0f;
  static constexpr float PAIR_STEP = 3.0f;

  // The place of officer `index` (0 and up) with this sight line and these cars.
  engine::Vec3 PlaceOf(size_t index, const PoliceSightLine& sight, const PoliceCarLanes& cars);
  // The formation place of officer `index` before the sight line and the cars move it.
  static engine::Vec3 BasePlace(size_t index);

 private:
  std::array<engine::Vec3, PLACES> places_{};
  std::array<bool, PLACES> known_{};
  // What the known places were worked out for.
  PoliceSightLine sight_{engine::Vec3::Zero(), engine::Vec3::Back()};
  const PoliceCarLanes* cars_ = nullptr;
  uint64_t carsVersion_ = 0;
};

}  // namespace game
