// The cars' boxes and the rules that keep people out of them.
#include "game/police/PoliceCarLanes.h"

#include <algorithm>
#include <cmath>

namespace game {

void PoliceCarLanes::Add(engine::Vec3 car) {
  if (count_ < MAX_CARS) cars_[count_++] = car;
}

bool PoliceCarLanes::InBox(engine::Vec3 place, engine::Vec3 car) const {
  float ahead = place.z - car.z;
  return std::abs(place.x - car.x) < half_.x + MARGIN && ahead > -(half_.z + MARGIN) && ahead < half_.z + MARGIN + LEAD;
}

bool PoliceCarLanes::Covers(engine::Vec3 place) const {
  for (size_t i = 0; i < count_; ++i) {
    if (InBox(place, cars_[i])) return true;
  }
  return false;
}

engine::Vec3 PoliceCarLanes::KeepOff(engine::Vec3 place) const {
  if (!Covers(place)) return place;
  // The nearest place just beside one of the cars that is clear of them all (cars side by side
  // leave no room between them).
  float halfX = half_.x + MARGIN + 0.01f;
  float best = place.x;
  bool found = false;
  for (size_t i = 0; i < count_; ++i) {
    for (float side : {-1.0f, 1.0f}) {
      engine::Vec3 beside{cars_[i].x + side * halfX, place.y, place.z};
      if (std::abs(beside.x) > STREET_HALF_WIDTH || Covers(beside)) continue;
      if (!found || std::abs(beside.x - place.x) < std::abs(best - place.x)) {
        best = beside.x;
        found = true;
      }
    }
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
