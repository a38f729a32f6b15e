// The sort-and-sweep pair finder against comparing every two boxes, while boxes move, leave
// and join, while the spread of the scene turns the sweep from one axis to another, and with a
// tall pile standing on a street; and the search of only the pairs of the boxes that changed,
// between full searches, kept up with the same changes.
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

// Between full searches the pairs are kept: those of unchanged boxes stay, and only the pairs
// of the boxes that moved, joined or left are asked for again. Boxes leave the bands of the
// last full search (beyond the street's ends, into one pile) until the bands are crowded.
TEST(BroadPhaseTest, PairsOfTheChangedBoxesKeepThePairsExactBetweenFullSearches) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const int count = 150;
  std::vector<Bounds> boxes(count);
  std::vector<bool> inserted(count, true);
  BroadPhase broad;
  auto place = [&](size_t i, float along) {
    boxes[i] =
        Bounds({unit(rng) * 20, unit(rng) * 20, along}, {1 + unit(rng) * 6, 1 + unit(rng) * 6, 1 + unit(rng) * 6});
  };
  for (int32_t id = 0; id < count; ++id) {
    broad.Insert(id);
    place(static_cast<size_t>(id), unit(rng) * 600);
    broad.SetBox(id, boxes[static_cast<size_t>(id)]);
  }
  Pairs kept;
  broad.FindPairs([&](int32_t a, int32_t b) { kept.insert(Ordered(a, b)); });
  ASSERT_TRUE(broad.CanFindPairsOf());
  std::vector<uint8_t> marked(count, 0);
  bool crowded = false;
  for (int round = 0; round < 60 && !crowded; ++round) {
    std::vector<int32_t> changed;
    for (int32_t id = 0; id < count; ++id) {
      size_t i = static_cast<size_t>(id);
      float roll = unit(rng);
      if (roll > 0.15f) continue;
      if (roll < 0.02f) {  // leaves or joins
        if (inserted[i]) {
          broad.Erase(id);
        } else {
          broad.Insert(id);
        }
        inserted[i] = !inserted[i];
      }
      if (round >= 40) {
        place(i, 300 + unit(rng) * 2);  // into one pile
      } else {
        place(i, unit(rng) * 900 - 150);  // past either end of the laid-out street, too
      }
      if (inserted[i]) broad.SetBox(id, boxes[i]);
      marked[i] = 1;
      changed.push_back(id);
    }
    std::erase_if(kept, [&](const auto& pair) {
      return marked[static_cast<size_t>(pair.first)] || marked[static_cast<size_t>(pair.second)];
    });
    int repeats = 0;
    broad.FindPairsOf(changed, marked,
                      [&](int32_t a, int32_t b) { repeats += kept.insert(Ordered(a, b)).second ? 0 : 1; });
    for (int32_t id : changed) marked[static_cast<size_t>(id)] = 0;
    ASSERT_EQ(repeats, 0) << "round " << round;
    ASSERT_EQ(kept, EveryTwo(boxes, inserted)) << "round " << round;
    crowded = !broad.CanFindPairsOf();
  }
  EXPECT_TRUE(crowded) << "a pile crowds the bands";
  Pairs full;
  broad.FindPairs([&](int32_t a, int32_t b) { full.insert(Ordered(a, b)); });
  EXPECT_EQ(full, EveryTwo(boxes, inserted));
  EXPECT_TRUE(broad.CanFindPairsOf());
}

}  // namespace
