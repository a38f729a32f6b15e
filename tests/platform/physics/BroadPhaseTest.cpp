// The sort-and-sweep pair finder against comparing every two boxes, while boxes move, leave
// and join, while the spread of the scene turns the sweep from one axis to another, and with a
// tall pile standing on a street.
#include "platform/physics/detail/BroadPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using engine::Bounds;
using engine::BroadPhase;
using engine::Vec3;
using Pairs = std::set<std::pair<int32_t, int32_t>>;

std::pair<int32_t, int32_t> Ordered(int32_t a, int32_t b) { return {std::min(a, b), std::max(a, b)}; }

Pairs EveryTwo(const std::vector<Bounds>& boxes, const std::vector<bool>& inserted) {
  Pairs out;
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      if (inserted[i] && inserted[j] && boxes[i].Intersects(boxes[j])) {
        out.insert(Ordered(static_cast<int32_t>(i), static_cast<int32_t>(j)));
      }
    }
  }
  return out;
}

TEST(BroadPhaseTest, FindsExactlyThePairsThatComparingEveryTwoFinds) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const int count = 200;
  std::vector<Bounds> boxes(count);
  std::vector<bool> inserted(count, true);
  BroadPhase broad;
  for (int32_t id = 0; id < count; ++id) broad.Insert(id);
  // The scene stretches along x, then along z (a street that turns), then piles up in height,
  // then is a street along z with half its boxes stacked in one tall pile.
  const Vec3 stretches[] = {{400, 20, 20}, {20, 20, 400}, {20, 400, 20}, {20, 20, 400}};
  int axesSeen[3] = {0, 0, 0};
  for (int round = 0; round < 80; ++round) {
    Vec3 stretch = stretches[round / 20];
    bool pile = round >= 60;
    for (int32_t id = 0; id < count; ++id) {
      size_t i = static_cast<size_t>(id);
      if (unit(rng) < 0.05f) {  // some leave or join
        if (inserted[i]) {
          broad.Erase(id);
        } else {
          broad.Insert(id);
        }
        inserted[i] = !inserted[i];
      }
      if (pile && id % 2 == 0) {
        boxes[i] = Bounds({10 + unit(rng) * 0.1f, static_cast<float>(id) * 0.5f, 200}, {2, 1, 2});
      } else if (round % 20 == 0 || unit(rng) < 0.3f) {  // a fresh layout, then some movers
        boxes[i] = Bounds({unit(rng) * stretch.x, unit(rng) * stretch.y, unit(rng) * stretch.z},
                          {1 + unit(rng) * 8, 1 + unit(rng) * 8, 1 + unit(rng) * 8});
      }
      if (inserted[i]) broad.SetBox(id, boxes[i]);
    }
    Pairs found;
    int repeats = 0;
    broad.FindPairs([&](int32_t a, int32_t b) { repeats += found.insert(Ordered(a, b)).second ? 0 : 1; });
    ASSERT_EQ(repeats, 0) << "round " << round;
    ASSERT_EQ(found, EveryTwo(boxes, inserted)) << "round " << round;
    axesSeen[broad.SweepAxis()]++;
  }
  // Each of the three layouts sorted along its own long axis.
  EXPECT_GT(axesSeen[0], 0);
  EXPECT_GT(axesSeen[1], 0);
  EXPECT_GT(axesSeen[2], 0);
}

}  // namespace
