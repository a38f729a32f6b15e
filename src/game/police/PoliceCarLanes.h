// Keeps the police cars, the officers on foot and the pedestrians out of one another. Each
// frame the formation records where its cars stand (boxes in the police frame: x sideways,
// z forward). An officer's place inside a car's box moves sideways out of it, and an officer
// who has run into one steps aside; a car with a pedestrian ahead in its lane swerves round
// him, easing back to its lane once he is passed.
#pragma once

#include "platform/core/Vec3.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace game {

class PoliceCarLanes {
 public:
  static constexpr size_t MAX_CARS = 16;
  // Room kept between a car's side and an officer's or pedestrian's middle.
  static constexpr float MARGIN = 2.0f;
  // An officer this far ahead of a car's nose already steps aside: a car closing in moves
  // several units a frame, and he should be out of its way before it gets there.
  static constexpr float LEAD = 8.0f;
  // How far ahead of a car's nose a pedestrian makes it swerve.
  static constexpr float LOOK_AHEAD = 12.0f;
  // Sideways speed of a swerve, units per second.
  static constexpr float SWERVE_SPEED = 30.0f;
  // Nothing is moved off the street (its navigation mesh) by these rules.
  static constexpr float STREET_HALF_WIDTH = 19.0f;

  // The cars' half size (x sideways, z along the street), from the reference model.
  void SetCarHalfSize(engine::Vec3 half) {
    half_ = half;
    ++version_;
  }
  // Forgets last frame's cars; then Add records each car of this frame.
  void Clear() {
    ++version_;
    count_ = 0;
    nearestZ_ = INFINITY;
    furthestZ_ = -INFINITY;
  }
  void Add(engine::Vec3 car);
  size_t Count() const { return count_; }
  // Changes with every change to the cars or their size, so what is worked out from them can
  // be kept while it stays the same.
  uint64_t Version() const { return version_; }

  // `place` moved sideways out of the cars' boxes (each with MARGIN round it and LEAD ahead),
  // to the nearest clear place on the street; unchanged when it is clear (or nothing is).
  engine::Vec3 KeepOff(engine::Vec3 place) const;
  bool Covers(engine::Vec3 place) const;

  // The sideways shift that takes a car at `lane` clear of every one of `people` in its way
  // (beside it or up to LOOK_AHEAD ahead of its nose), the smallest that stays on the street;
  // 0 when the way is clear (or no shift clears it).
  float SwerveFor(engine::Vec3 lane, std::span<const engine::Vec3> people) const;
  // `current` eased towards `wanted` at SWERVE_SPEED for `deltaTime`.
  static float EaseSwerve(float current, float wanted, float deltaTime);

 private:
  bool InBox(engine::Vec3 place, engine::Vec3 car) const;
  // The two halves of InBox: near enough sideways, and level with the car (beside it or up to
  // LEAD ahead of its nose).
  bool SideBySide(float x, float carX) const;
  bool LevelWith(float z, float carZ) const;
  // False when no car can be level with depth `z`: it is beyond the cars' front or back.
  bool NearAnyCar(float z) const;

  std::array<engine::Vec3, MAX_CARS> cars_{};
  size_t count_ = 0;
  // The cars' lowest and highest z.
  float nearestZ_ = INFINITY;
  float furthestZ_ = -INFINITY;
  engine::Vec3 half_{2.5f, 2.0f, 5.0f};
  uint64_t version_ = 0;
};

}  // namespace game
