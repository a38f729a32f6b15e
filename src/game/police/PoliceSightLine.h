// Keeps police units out of the camera's sight line to the runner. The chase cameras look at
// the runner from behind, so a unit level with him or between him and the camera, near the
// line from the camera to him, would cover him; such a place is moved sideways, to the side
// the unit is already on (the other when that would leave the street), until it clears the line. Places are in the
// police frame (the runner's path root: x sideways, z forward), as the formation and the officers' places are.
#pragma once

#include "platform/core/Vec3.h"

namespace game {

class PoliceSightLine {
 public:
  // How far sideways from the sight line a unit stays, centre to centre: half a car's length
  // and half the runner's width, with room to spare.
  static constexpr float CLEARANCE = 9.0f;
  // Places up to this far ahead of the runner count as level with him.
  static constexpr float LEVEL_AHEAD = 3.0f;
  // A place moved aside stays on the street (its navigation mesh), this far from its middle.
  static constexpr float STREET_HALF_WIDTH = 18.0f;

  // The line from `eye` (the camera) to `runner`, both in the police frame.
  PoliceSightLine(engine::Vec3 runner, engine::Vec3 eye) : runner_(runner), eye_(eye) {}
  // The line of this frame: the game's runner and the main camera; a line straight back from
  // the runner when either is missing.
  static PoliceSightLine Now();

  // `place` moved out of the sight line; unchanged when it is clear.
  engine::Vec3 Clear(engine::Vec3 place) const;
  // The same, moved out to the side of the line where `towardX` lies (where the unit is going,
  // so that it need not cross the line again).
  engine::Vec3 Clear(engine::Vec3 place, float towardX) const;
  // True when `place` stands in the sight line.
  bool Blocks(engine::Vec3 place) const;
  // True when both lines have the same ends bit for bit, so they move every place alike.
  bool SameAs(const PoliceSightLine& other) const;

 private:
  // The line's sideways place at the depth of `place`.
  float LineX(engine::Vec3 place) const;

  engine::Vec3 runner_;
  engine::Vec3 eye_;
};

}  // namespace game
