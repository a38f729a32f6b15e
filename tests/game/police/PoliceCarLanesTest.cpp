// Police cars, officers and pedestrians keep out of one another: the rules on places (a table),
// a chase at grade 5 where no officer is ever inside a car, and cars going round pedestrians.
#include "game/police/PoliceCarLanes.h"

#include "game/police/PoliceObject.h"
#include "game/police/PoliceSightLine.h"
#include "game/street/StreetFixture.h"
#include "game/street/StreetHuman.h"
#include "game/support/StealingTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Vec3;
using game::PoliceCarLanes;

// Cars of half size 2.5 × 5 at the formation's front lanes (x ±15, 10 ahead) and behind the runner.
PoliceCarLanes Formation() {
  PoliceCarLanes lanes;
  // The size has to be known before places can be judged. With a half width of 2.5, places are
  // moved to 4.51 from a car's centre: the half width, 2 units of room and 0.01 to end up outside.
  lanes.SetCarHalfSize({2.5f, 2.0f, 5.0f});
  lanes.Add({-15, 0, 10});
  lanes.Add({15, 0, 10});
  lanes.Add({-9, 0, -14});
  return lanes;
}

TEST(PoliceCarLanesTest, APlaceInsideACarMovesSidewaysToItsNearerSideOnTheStreet) {
  const PoliceCarLanes lanes = Formation();
  struct Case {
    Vec3 place;
    float expectedX;
    const char* what;
  };
  // For the car at x -9 the two sides are -13.51 and -4.49, and the nearer one wins. For -17
  // beside the car at -15 the nearer side is -19.51, which is off the street, so -10.49 is taken.
  // The rows at z 24 and 26 lie on either side of the end of the lead kept free ahead of the nose.
  const Case cases[] = {
      {{-2, 0, -5}, -2.0f, "clear of every car: unchanged"},
      {{-9.5f, 0, -14}, -13.51f, "nearer the left side of the car behind"},
      {{-8, 0, -11}, -4.49f, "nearer its right side"},
      {{-17, 0, 12}, -10.49f, "the outer side would leave the street: the inner one"},
      {{14, 0, 4}, 10.49f, "just inside the box's back corner"},
      {{12, 0, 24}, 10.49f, "in the lead ahead of its nose"},
      {{15, 0, 26}, 15.0f, "beyond the lead: unchanged"},
      {{15, 0, 2.5f}, 15.0f, "beyond its back: unchanged"},
  };
  for (const Case& c : cases) {
    Vec3 got = lanes.KeepOff(c.place);
    EXPECT_NEAR(got.x, c.expectedX, 1e-3f) << c.what;
    // Only x may change: a place never moves forward or back to get clear of a car.
    EXPECT_EQ(got.z, c.place.z) << c.what;
    EXPECT_FALSE(lanes.Covers(got)) << c.what;
  }
  PoliceCarLanes none;
  EXPECT_EQ(none.KeepOff({3, 0, 3}).x, 3.0f) << "no cars";
  // Two cars side by side leave no room between them; a car further back does not count.
  PoliceCarLanes pair = Formation();
  // The cars at -6 and 2 cover -10.51 to -1.49 and -2.51 to 6.51. These overlap, so the only ways
  // out are the far ends. From -3 the left end is 7.51 away and the right end 9.51; from 1 the
  // right end is nearer.
  pair.Add({-6, 0, 40});
  pair.Add({2, 0, 40});
  // This car's width would cover the answer -10.51, but at z 20 its lead does not reach z 40, so
  // it must not push the place further.
  pair.Add({-10.6f, 0, 20});
  EXPECT_NEAR(pair.KeepOff({-3, 0, 40}).x, -10.51f, 1e-3f) << "past the pair on the nearer side";
  EXPECT_NEAR(pair.KeepOff({1, 0, 42}).x, 6.51f, 1e-3f) << "the other side when it is nearer";
}

TEST(PoliceCarLanesTest, ACarSwervesRoundPedestriansInItsWayAndEasesBack) {
  const PoliceCarLanes lanes = Formation();
  struct Case {
    std::vector<Vec3> people;
    float expected;
    const char* what;
  };
  // The result is an offset from the car's lane at x 15. A pedestrian at 14 is passed at 14 + 4.51
  // = 18.51, an offset of 3.51. For one at 17 the outer side would be off the street, so the car
  // takes 12.49, or -2.51. With people at 14 and 18.5 there is no room between or outside, which
  // leaves 14 - 4.51 = 9.49, or -5.51.
  const Case cases[] = {
      {{}, 0.0f, "nobody"},
      {{{14, 0, 20}}, 4.51f - 1.0f, "ahead in its lane: out past him, still on the street"},
      {{{17, 0, 20}}, -2.51f, "near the kerb: inside him"},
      {{{15, 0, 40}}, 0.0f, "too far ahead"},
      {{{15, 0, 0}}, 0.0f, "already behind the car"},
      {{{6, 0, 20}}, 0.0f, "in the next lane"},
      {{{14, 0, 20}, {18.5f, 0, 24}}, -5.51f, "two in a row: round both"},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(lanes.SwerveFor({15, 0, 10}, c.people), c.expected, 1e-3f) << c.what;
  }
  // In 0.1 seconds the offset moves by at most 3, which is 30 units a second. In the next case
  // only 1 is left, so it stops at the target.
  EXPECT_FLOAT_EQ(PoliceCarLanes::EaseSwerve(0.0f, 6.0f, 0.1f), 3.0f) << "at its sideways speed";
  EXPECT_FLOAT_EQ(PoliceCarLanes::EaseSwerve(5.0f, 6.0f, 0.1f), 6.0f) << "arrives without overshoot";
  EXPECT_FLOAT_EQ(PoliceCarLanes::EaseSwerve(6.0f, 0.0f, 0.1f), 3.0f) << "and back";
}

class PoliceCarOfficerTest : public game_testing::StealingTest {};

TEST_F(PoliceCarOfficerTest, AtGradeFiveNoOfficerRunsThroughACar) {
  StartGame();
  Game().GameStart();
  Step(40);
  // Five separate steps pass through every grade, and each adds its own units. A single jump to
  // 400 stars would bring only those of grade 5.
  for (float stars : {20.0f, 80.0f, 100.0f, 100.0f, 100.0f}) Game().AddStar(stars);
  const float steering[] = {0, 14, -14, 18, -18, 0};
  int checked = 0;
  for (float x : steering) {
    Vec3 p = Player().transform().GetLocalPosition();
    // Only the sideways position is set, so the runner keeps its height and its place along the
    // path. The jumps are sudden on purpose of the table: officers and cars then have to rearrange
    // over the next 60 frames.
    Player().transform().SetLocalPosition({x, p.y, p.z});
    for (int frame = 0; frame < 60; ++frame) {
      Step(1);
      const engine::Transform* frameRoot = Player().GetPathRoot();
      ASSERT_NE(frameRoot, nullptr);
      // Inside a car's own box (no margin, no lead) an officer shows through it.
      engine::Vec3 half = Game().stageSetting->GetCarBound().Extents();
      for (const auto& officer : Game().GetPoliceList(game::PoliceType::HUMAN)) {
        // Officers are taken from world space into the path root's frame, so that the difference
        // below is measured across and along the street even where the path bends.
        Vec3 local = frameRoot->InverseTransformPoint(officer->transform().GetPosition());
        for (const auto& car : Game().GetPoliceList(game::PoliceType::CAR)) {
          Vec3 d = local - car->transform().GetLocalPosition();
          // Both distances have to be inside the box for an overlap; height is left out.
          ASSERT_FALSE(std::abs(d.x) < half.x && std::abs(d.z) < half.z)
              << "officer at " << local.x << ", " << local.z << ", car at " << car->transform().GetLocalPosition().x
              << ", steering " << x << ", frame " << frame;
        }
        ++checked;
      }
    }
  }
  // Without any officers the loops above would pass without checking anything.
  EXPECT_GT(checked, 0);
  EXPECT_GT(Game().GetCarLanes().Count(), 0u) << "the cars are there";
}

class PoliceCarPedestrianTest : public street_testing::StreetTest {};

// Pedestrians standing in the cars' lanes ahead: every car goes round its pedestrian, none
// drives through one.
TEST_F(PoliceCarPedestrianTest, AtGradeThreeTheCarsSwerveRoundPedestriansInTheirLanes) {
  Run();
  // The three steps lead to 20, 100 and 200 stars, one grade at a time. Only the step to grade 3
  // brings cars, three of them.
  for (float stars : {20.0f, 80.0f, 100.0f}) Game().AddStar(stars);
  StepSeconds(1.5f);  // the cars close in to their places
  const auto& cars = Game().GetPoliceList(game::PoliceType::CAR);
  ASSERT_EQ(cars.size(), 3u);
  engine::Transform* frame = Player().GetPoliceRoot();
  ASSERT_NE(frame, nullptr);
  std::vector<game::StreetHuman*> people;
  for (const auto& car : cars) {
    // Each pedestrian is put 40 units ahead of one car at that car's own x, on the ground, so
    // every car has someone in its way.
    Vec3 at = car->transform().GetLocalPosition() + Vec3{0, 0, 40};
    people.push_back(MakePedestrian(frame->TransformPoint({at.x, 0, at.z})));
  }
  const Vec3 half = Game().stageSetting->GetCarBound().Extents();
  // Widens the car's box sideways only, so that brushing a pedestrian's body counts as a hit. It
  // is less than the 2.01 beyond the half width that a swerve aims for.
  constexpr float kBodyRadius = 1.0f;
  float widest = 0.0f;
  for (int f = 0; f < 90; ++f) {
    Step(1);
    for (const auto& car : cars) {
      Vec3 c = car->transform().GetLocalPosition();
      // Each car is checked against all the pedestrians, so swerving round its own into a
      // neighbour's also fails.
      for (const game::StreetHuman* person : people) {
        Vec3 d = frame->InverseTransformPoint(person->transform().GetPosition()) - c;
        ASSERT_FALSE(std::abs(d.x) < half.x + kBodyRadius && std::abs(d.z) < half.z)
            << "a car at " << c.x << " drives through the pedestrian at " << c.x + d.x << ", frame " << f;
      }
    }
    for (size_t i = 0; i < cars.size(); ++i) {
      // The place the car would hold without a swerve is worked out anew each frame, because it
      // moves with the sway and the sight line.
      Vec3 lane =
          game::PoliceSightLine::Now().Clear(Game().CalcPoliceCarPos(static_cast<int>(i)) + Game().GetSellOffset());
      widest = std::max(widest, std::abs(cars[i]->transform().GetLocalPosition().x - lane.x));
    }
  }
  // Shows that the pedestrians really were in the way: had no car left its lane by more than half
  // its width, the loop above could have passed without a swerve.
  EXPECT_GT(widest, half.x) << "the cars did swerve";
}

}  // namespace
