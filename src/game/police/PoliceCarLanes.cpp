// The cars' boxes and the rules that keep people out of them.
#include "game/police/PoliceCarLanes.h"

#include <algorithm>
#include <cmath>

namespace game {

void PoliceCarLanes::Add(engine::Vec3 car) {
  if (count_ >= MAX_CARS) return;
  ++version_;
  cars_[count_++] = car;
  nearestZ_ = std::min(nearestZ_, car.z);
  furthestZ_ = std::max(furthestZ_, car.z);
}

bool PoliceCarLanes::SideBySide(float x, float carX) const { return std::abs(x - carX) < half_.x + MARGIN; }

bool PoliceCarLanes::LevelWith(float z, float carZ) const {
  float ahead = z - carZ;
  return ahead > -(half_.z + MARGIN) && ahead < half_.z + MARGIN + LEAD;
}

// The same test as LevelWith against the frontmost and the rearmost car: z minus a car's z
// rounds no higher than z minus the rearmost's and no lower than z minus the frontmost's, so a
// depth outside both reaches is level with none of them.
bool PoliceCarLanes::NearAnyCar(float z) const {
  return !(z - furthestZ_ >= half_.z + MARGIN + LEAD) && !(z - nearestZ_ <= -(half_.z + MARGIN));
}

bool PoliceCarLanes::InBox(engine::Vec3 place, engine::Vec3 car) const {
  return SideBySide(place.x, car.x) && LevelWith(place.z, car.z);
}

bool PoliceCarLanes::Covers(engine::Vec3 place) const {
  if (!NearAnyCar(place.z)) return false;
  for (size_t i = 0; i < count_; ++i) {
    if (InBox(place, cars_[i])) return true;
  }
  return false;
}

engine::Vec3 PoliceCarLanes::KeepOff(engine::Vec3 place) const {
  if (!NearAnyCar(place.z)) return place;
  // Every place tried keeps the depth of `place`, so only the cars level with it can cover one:
  // they are picked out once instead of for each place tried.
  std::array<float, MAX_CARS> levelX;
  size_t level = 0;
  for (size_t i = 0; i < count_; ++i) {
    if (LevelWith(place.z, cars_[i].z)) levelX[level++] = cars_[i].x;
  }
  auto covered = [&](float x) {
    for (size_t i = 0; i < level; ++i) {
      if (SideBySide(x, levelX[i])) return true;
    }
    return false;
  };
  if (!covered(place.x)) return place;
  // The nearest place just beside one of the cars that is clear of them all (cars side by side
  // leave no room between them); of places as near, the first tried.
  float halfX = half_.x + MARGIN + 0.01f;
  float best = place.x;
  float bestDistance = 0.0f;
  bool found = false;
  auto consider = [&](float beside) {
    float distance = std::abs(beside - place.x);
    // A place no nearer than the best so far need not be tried.
    if (found && !(distance < bestDistance)) return;
    if (std::abs(beside) > STREET_HALF_WIDTH || covered(beside)) return;
    best = beside;
    bestDistance = distance;
    found = true;
  };
  for (size_t i = 0; i < count_; ++i) {
    consider(cars_[i].x - halfX);
    consider(cars_[i].x + halfX);
  }
  place.x = best;
  return place;
}

float PoliceCarLanes::SwerveFor(engine::Vec3 lane, std::span<const engine::Vec3> people) const {
  float halfX = half_.x + MARGIN;
  auto inWay = [&](const engine::Vec3& person, float carX) {
    float ahead = person.z - lane.z;
    return ahead >= -half_.z && ahead <= half_.z + LOOK_AHEAD && std::abs(person.x - carX) < halfX;
  };
  auto clear = [&](float carX) {
    if (std::abs(carX) > STREET_HALF_WIDTH) return false;
    for (const engine::Vec3& person : people) {
      if (inWay(person, carX)) return false;
    }
    return true;
  };
  if (clear(lane.x)) return 0.0f;
  // The smallest shift to just beside one of the people in the way that clears them all.
  float best = 0.0f;
  bool found = false;
  for (const engine::Vec3& person : people) {
    for (float side : {-1.0f, 1.0f}) {
      float shift = person.x + side * (halfX + 0.01f) - lane.x;
      if ((!found || std::abs(shift) < std::abs(best)) && clear(lane.x + shift)) {
        best = shift;
        found = true;
      }
    }
  }
  return best;
}

float PoliceCarLanes::EaseSwerve(float current, float wanted, float deltaTime) {
  float step = SWERVE_SPEED * deltaTime;
  return current + std::clamp(wanted - current, -step, step);
}

}  // namespace game
