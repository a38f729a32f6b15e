// The pop-in of a star image shared by the HUD's star row and the ending's stars, and the
// sparkle that goes with it.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vec3.h"
#include "platform/motion/Sequence.h"
#include "platform/render/ui/Image.h"

#include <vector>

namespace game {

// One star of a row layout: which image, its target x, and its place in the order of appearance.
struct StarPlace {
  int index;
  float x;
  int order;
};

// Every star hidden, gathered at its row's centre at no size and no turn, its running pop
// stopped (without completing it).
void ResetStars(std::vector<engine::Ref<engine::Image>>& images, std::vector<engine::Sequence>& pops);

// A sequence: after `pause` the star shows and flies from where it is to `place`, growing to
// full size and wobbling, all over 0.2 s.
engine::Sequence PopStar(engine::Image& image, engine::Vec3 place, float pause);

// A star sparkle from the pool at `localPosition` under `parent`, handed back once it has played.
void PopStarSparkle(engine::Transform* parent, engine::Vec3 localPosition);

}  // namespace game
