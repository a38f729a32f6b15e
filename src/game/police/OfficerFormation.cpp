// The officers' formation places and the ones kept for this frame.
#include "game/police/OfficerFormation.h"

namespace game {

engine::Vec3 OfficerFormation::BasePlace(size_t index) {
  size_t pair = (index / 2) % 4;
  float side = index % 2 == 0 ? -1.0f : 1.0f;
  return {side * (SIDE + PAIR_STEP * static_cast<float>(pair)), 0.0f, -(BEHIND + PAIR_STEP * static_cast<float>(pair))};
}

engine::Vec3 OfficerFormation::PlaceOf(size_t index, const PoliceSightLine& sight, const PoliceCarLanes& cars) {
  // BasePlace depends on index % 2 and (index / 2) % 4 alone, both fixed by index % 8.
  size_t slot = index % PLACES;
  if (&cars != cars_ || cars.Version() != carsVersion_ || !sight.SameAs(sight_)) {
    known_.fill(false);
    cars_ = &cars;
    carsVersion_ = cars.Version();
    sight_ = sight;
  }
  if (!known_[slot]) {
    places_[slot] = cars.KeepOff(sight.Clear(BasePlace(index)));
    known_[slot] = true;
  }
  return places_[slot];
}

}  // namespace game
