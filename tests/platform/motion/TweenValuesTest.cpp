// What tweens write over time: moves, scales, turns, counts, getter/setter values, loops,
// punches and jumps. Frames are 1/64 s so times like 0.25 s fall exactly on a frame.
#include "platform/engine/Engine.h"
#include "platform/motion/TweenManager.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Material.h"
#include "support/EngineTest.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using testing_support::ExpectNear;

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::Quat;
using engine::RotateMode;
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using engine::Vec3;

// A power of two is exact in a float, so adding up frames brings no rounding: 16 frames are
// exactly 0.25 s and 64 are exactly 1 s. With 1/60 the checks at an exact time could land just
// before or after it.
constexpr float kFrame = 1.0f / 64.0f;

// Run turns seconds into a whole number of frames, with 0.5 added so that the cast rounds to the
// nearest: 0.25 gives 16 and 0.984375 gives 63. A time that is no multiple of 1/64 s is run as the
// nearest frame count.
class TweenValuesTest : public testing_support::EngineTest {
 protected:
  Transform& Make(const char* name = "t", Transform* parent = nullptr) {
    return scene().CreateObject(name, parent)->transform();
  }
  // Runs `seconds` of 1/64 s frames.
  void Run(float seconds) { Step(static_cast<int>(seconds * 64.0f + 0.5f), kFrame); }
};

// --- Transform tweens -------------------------------------------------------------------------

struct TransformCase {
  const char* name;
  // Starts the tween without choosing an ease; the test loop sets LINEAR on the result, which is
  // what makes the value at half time predictable.
  std::function<Tween(Transform&)> make;
  // Has to read in the same space that `make` writes, world or local, because the parent is not at
  // the origin.
  std::function<Vec3(const Transform&)> read;
  // The value expected after 0.5 s of a 1 s tween.
  Vec3 half;
  Vec3 end;
};

TEST_F(TweenValuesTest, TransformTweensRunFromTheCurrentValueToTheTarget) {
  auto localEuler = [](const Transform& t) { return t.GetLocalEulerAngles(); };
  const TransformCase cases[] = {
      {"move",
       [](Transform& t) {
         // The child's world position starts at (2, 2, 2) + (0, 5, 0) = (2, 7, 2), so halfway to
         // (10, 0, -4) is (6, 3.5, -1).
         return Tweens::Move(t, {10, 0, -4}, 1);
       },
       [](const Transform& t) { return t.GetPosition(); },
       {6, 3.5f, -1},
       {10, 0, -4}},
      {"local move",
       [](Transform& t) {
         return Tweens::LocalMove(t, {0, 0, 0}, 1);
       },
       [](const Transform& t) { return t.GetLocalPosition(); },
       {1, 1, 1},
       {0, 0, 0}},
      {"scale",
       [](Transform& t) { return Tweens::Scale(t, 3.0f, 1); },
       [](const Transform& t) { return t.GetLocalScale(); },
       {2, 2, 2},
       {3, 3, 3}},
      {"local Euler angles run straight",
       [](Transform& t) {
         // The angle itself is interpolated, so half of 270 is 135. The shortest way would go
         // backwards through 315 instead.
         return Tweens::LocalEulerAngles(t, {0, 0, 270}, 1);
       },
       localEuler,
       {0, 0, 135},
       {0, 0, 270}},
      {"rotate the shortest way",
       [](Transform& t) {
         // From 0 to 270 the shortest way is 90 degrees backwards, so half time is at -45, which
         // reads as 315.
         return Tweens::Rotate(t, Vec3{0, 270, 0}, 1);
       },
       [](const Transform& t) { return t.GetEulerAngles(); },
       {0, 315, 0},
       {0, 270, 0}},
      {"local rotate beyond 360",
       [](Transform& t) {
         // The mode keeps the long way round: half of 300 is 150, where the shortest way would be
         // at 330 after turning back 30.
         return Tweens::LocalRotate(t, Vec3{0, 0, 300}, 1, RotateMode::FAST_BEYOND_360);
       },
       localEuler,
       {0, 0, 150},
       {0, 0, 300}},
  };
  for (const TransformCase& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& parent = Make("parent");
    // The raised parent makes world and local positions differ. Without it a tween that mixed up
    // the two spaces would still pass.
    parent.SetPosition({0, 5, 0});
    Transform& t = Make("t", &parent);
    t.SetLocalPosition({2, 2, 2});
    Tween tween = c.make(t).SetEase(Ease::LINEAR);
    Run(0.5f);
    ExpectNear(c.read(t), c.half);
    EXPECT_TRUE(tween.IsActive());
    Run(0.5f);
    ExpectNear(c.read(t), c.end);
    // The handle outlives the tween and has to report it as ended once the last frame has been
    // written.
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(TweenValuesTest, AFullTurnModeTurnsThroughEveryQuarter) {
  Transform& t = Make();
  // A turn of 360 ends in the orientation it starts from, so a shortest-way tween would not move
  // at all. The endless loop lets the test go on into a second turn.
  Tweens::LocalRotate(t, Vec3{0, 0, 360}, 1, RotateMode::FAST_BEYOND_360).SetEase(Ease::LINEAR).SetLoops(-1);
  // One entry for each 0.25 s. The fourth is at 1 s, where 360 and 0 are the same orientation, and
  // the fifth is a quarter into the second turn.
  const float expected[] = {90, 180, 270, 0, 90};
  for (float z : expected) {
    Run(0.25f);
    EXPECT_TRUE(engine::Approximately(t.GetLocalRotation(), Quat::Euler(0, 0, z), 0.05f)) << z;
  }
}

TEST_F(TweenValuesTest, StartValueIsTakenWhenTheDelayEnds) {
  Transform& t = Make();
  bool done = false;
  Tweens::LocalMove(t, {0, 10, 0}, 1).SetEase(Ease::LINEAR).SetDelay(0.5f).OnComplete([&done] { done = true; });
  Run(0.25f);
  // Still 0.25 s short of the end of the delay, so nothing may have been written yet.
  ExpectNear(t.GetLocalPosition(), {0, 0, 0});
  // Moved by someone else while the tween waits: the move starts from here.
  t.SetLocalPosition({4, 0, 0});
  // Now 1 s in all: 0.5 s of delay and half of the move. Halfway from (4, 0, 0) to (0, 10, 0) is
  // (2, 5, 0); a start taken at creation would give (0, 5, 0).
  Run(0.75f);
  ExpectNear(t.GetLocalPosition(), {2, 5, 0});
  EXPECT_FALSE(done);
  Run(0.5f);
  ExpectNear(t.GetLocalPosition(), {0, 10, 0});
  EXPECT_TRUE(done);
}

TEST_F(TweenValuesTest, RelativeTargetsCountFromTheStart) {
  Transform& t = Make();
  t.SetLocalPosition({1, 2, 3});
  // The target is an offset here: (1, 2, 3) + (0, 5, 0) = (1, 7, 3). Only the end is checked, so
  // the ease does not matter.
  Tweens::LocalMove(t, {0, 5, 0}, 0.5f).SetRelative();
  Run(0.5f);
  ExpectNear(t.GetLocalPosition(), {1, 7, 3});
}

// --- Counts and getter/setter values ----------------------------------------------------------

TEST_F(TweenValuesTest, CountsReportEveryStepAndEndExactly) {
  std::vector<int> ints;
  std::vector<float> floats;
  Tweens::Count(10, 20, 0.25f, [&ints](int v) { ints.push_back(v); }).SetEase(Ease::LINEAR);
  Tweens::Count(0.0f, 1.0f, 1.0f, [&floats](float v) { floats.push_back(v); }).SetEase(Ease::LINEAR);
  Run(1.0f);
  // The count lasts 0.25 s, which is 16 frames, and must stop calling back although the run goes
  // on to 1 s. The assertion also guards the indexing below.
  ASSERT_EQ(ints.size(), 16u);
  EXPECT_EQ(ints.front(), 11);  // 10 + 10/16, to the nearest whole number
  // Index 7 is the eighth frame: 10 + 10 * 8/16 = 15.
  EXPECT_EQ(ints[7], 15);
  EXPECT_EQ(ints.back(), 20);
  // A frame adds only 0.625, so whole numbers repeat (10.625 and 11.25 both give 11). Equal
  // neighbours are therefore allowed, but a step back is not.
  for (size_t i = 1; i < ints.size(); ++i) EXPECT_GE(ints[i], ints[i - 1]);
  ASSERT_EQ(floats.size(), 64u);
  EXPECT_NEAR(floats[31], 0.5f, 1e-6f);
  // Compared exactly: the last call must deliver the target itself, not a sum that comes close to
  // it.
  EXPECT_EQ(floats.back(), 1.0f);
}

TEST_F(TweenValuesTest, ACountWithoutCallbackIsATimer) {
  bool done = false;
  Tween timer = Tweens::Count(0.0f, 1.0f, 1.0f).OnComplete([&done] { done = true; });
  // This is 63 of the 64 frames, so the timer is exactly one frame short of its end.
  Run(0.984375f);
  EXPECT_FALSE(done);
  Run(kFrame);
  EXPECT_TRUE(done);
  EXPECT_FALSE(timer.IsActive());
}

TEST_F(TweenValuesTest, GetterSetterTweensDriveAnyValue) {
  float f = 2.0f;
  int n = 0;
  Vec3 v{0, 0, 0};
  Color c{0, 0, 0, 0};
  Tweens::To([&f] { return f; }, [&f](float x) { f = x; }, 4.0f, 1).SetEase(Ease::LINEAR);
  // Whole numbers go through the same call; halfway from 0 to 100 must arrive as the int 50.
  Tweens::To([&n] { return n; }, [&n](int x) { n = x; }, 100, 1).SetEase(Ease::LINEAR);
  Tweens::To([&v] { return v; }, [&v](Vec3 x) { v = x; }, Vec3{2, 4, 6}, 1).SetEase(Ease::LINEAR);
  Tweens::To([&c] { return c; }, [&c](Color x) { c = x; }, Color{1, 1, 1, 1}, 1).SetEase(Ease::LINEAR);
  Run(0.5f);
  EXPECT_NEAR(f, 3.0f, 1e-5f);
  EXPECT_EQ(n, 50);
  ExpectNear(v, {1, 2, 3});
  EXPECT_NEAR(c.g, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
}

TEST_F(TweenValuesTest, FadeChangesOnlyTheAlphaAndKeepsOtherChannelsAsTheyAre) {
  Color colour{1, 0, 0, 0};
  Tweens::Fade([&colour] { return colour; }, [&colour](Color x) { colour = x; }, 0.5f, 0.5f).SetEase(Ease::LINEAR);
  Run(0.25f);
  EXPECT_NEAR(colour.a, 0.25f, 1e-5f);
  colour.g = 1.0f;  // someone else changes the colour meanwhile
  Run(0.25f);
  // The green set from outside survives, so each write must start from the colour as it is now and
  // replace only the alpha. A colour remembered from the start would put green back to 0.
  EXPECT_EQ(colour, (Color{1, 1, 0, 0.5f}));
}

TEST_F(TweenValuesTest, AMaterialFadeChangesTheAlphaOfOneColourAndEndsWithTheMaterial) {
  // Held by pointer so that the test can destroy the material while a fade is still running on it.
  auto flash = std::make_unique<engine::Material>("Toon");
  flash->SetColor("_SolidColor", {1, 0, 0, 0});
  Tween fade = Tweens::Fade(*flash, "_SolidColor", 0.5f, 0.5f).SetEase(Ease::LINEAR);
  Run(0.25f);
  EXPECT_NEAR(flash->GetColor("_SolidColor").a, 0.25f, 1e-5f);
  Run(0.25f);
  EXPECT_EQ(flash->GetColor("_SolidColor"), (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(flash->GetColor("_MainColor"), Color::White());
  EXPECT_FALSE(fade.IsActive());

  // The renderer's copy goes away mid-fade (its object destroyed): the fade ends quietly.
  fade = Tweens::Fade(*flash, "_SolidColor", 0.0f, 0.5f).SetLoops(-1, LoopType::YOYO);
  // The fade loops without end, so it cannot have finished by itself when the material goes.
  Run(0.25f);
  flash.reset();
  // Checked before another frame runs: destroying the material is enough to end the fade.
  EXPECT_FALSE(fade.IsActive());
  // Killing a tween that has already ended, and whose material is gone, must have no effect.
  fade.Kill(true);
  Run(0.25f);
  EXPECT_EQ(engine::TweenManager::Current().LiveCount(), 0u);
}

// --- Loops --------------------------------------------------------------------------------------

struct LoopCase {
  const char* name;
  // The number of runs, each 0.5 s long; -1 means without end.
  int loops;
  LoopType type;
  float at;
  float expected;
  bool active;
};

TEST_F(TweenValuesTest, LoopsRestartOrYoyoAtEachHalf) {
  // One run goes from 0 to 0.25 in 0.5 s, so the value is half the time spent in the run. At 40.75
  // s, 81 runs are over and 0.25 s of the next has passed; that run is an odd one coming back, so
  // the value is 0.125. At 41 s, 82 runs are over and the value is at the start again.
  const LoopCase cases[] = {
      {"yoyo first half", 2, LoopType::YOYO, 0.25f, 0.125f, true},
      {"yoyo at the turn", 2, LoopType::YOYO, 0.5f, 0.25f, true},
      {"yoyo coming back", 2, LoopType::YOYO, 0.75f, 0.125f, true},
      {"yoyo ends at the start", 2, LoopType::YOYO, 1.0f, 0.0f, false},
      {"yoyo of three ends at the end", 3, LoopType::YOYO, 1.5f, 0.25f, false},
      {"restart jumps back", 2, LoopType::RESTART, 0.75f, 0.125f, true},
      {"restart ends at the end", 2, LoopType::RESTART, 1.0f, 0.25f, false},
      {"endless yoyo, late forth", -1, LoopType::YOYO, 40.25f, 0.125f, true},
      {"endless yoyo, late back", -1, LoopType::YOYO, 40.75f, 0.125f, true},
      {"endless yoyo, late turn", -1, LoopType::YOYO, 41.0f, 0.0f, true},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    float value = 0.0f;
    Tween tween = Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 0.25f, 0.5f)
                      .SetEase(Ease::LINEAR)
                      .SetLoops(c.loops, c.type);
    Run(c.at);
    EXPECT_NEAR(value, c.expected, 1e-4f);
    EXPECT_EQ(tween.IsActive(), c.active);
    // Tweens that have not ended would go on writing to `value` in the next case's frames, after
    // this pass of the loop has ended its life.
    tween.Kill();
  }
}

TEST_F(TweenValuesTest, YoyoOfAFadeGoesUpAndBackDown) {
  Color colour{1, 0, 0, 0};
  int completions = 0;
  Tween flash = Tweens::Fade([&colour] { return colour; }, [&colour](Color x) { colour = x; }, 0.5f, 0.2f)
                    .SetLoops(2, LoopType::YOYO)
                    .OnComplete([&completions] { ++completions; });
  float peak = 0.0f;
  int frames = 0;
  // The frame limit keeps a fade that never ends from hanging the test.
  while (flash.IsActive() && frames < 100) {
    Step(1, kFrame);
    ++frames;
    peak = std::max(peak, colour.a);
  }
  // Two runs of 0.2 s are 25.6 frames, so the fade ends on the 26th.
  EXPECT_EQ(frames, 26);  // 0.4 s in all
  // The turn at 0.2 s lies at frame 12.8, between two frames, so the highest alpha seen may miss
  // 0.5 slightly.
  EXPECT_NEAR(peak, 0.5f, 0.01f);
  EXPECT_EQ(colour.a, 0.0f);
  // Completion is reported once for the whole tween, not once for each run.
  EXPECT_EQ(completions, 1);
}

// --- Punches and jumps ------------------------------------------------------------------------

struct PunchCase {
  const char* name;
  std::function<Tween(Transform&)> make;
  std::function<Vec3(const Transform&)> read;
};

TEST_F(TweenValuesTest, PunchesSwingAroundTheStartAndEndExactlyAtIt) {
  const PunchCase cases[] = {
      {"position",
       [](Transform& t) {
         return Tweens::PunchPosition(t, {0, 2, 0}, 0.5f);
       },
       [](const Transform& t) { return t.GetLocalPosition(); }},
      {"scale",
       [](Transform& t) {
         return Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.4f, 7, 1);
       },
       [](const Transform& t) { return t.GetLocalScale(); }},
      {"rotation",
       [](Transform& t) {
         return Tweens::PunchRotation(t, {0, 0, 45}, 0.2f).SetEase(Ease::OUT_CIRC);
       },
       [](const Transform& t) { return t.GetLocalEulerAngles(); }},
  };
  for (const PunchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = Make();
    // All three parts get values other than the defaults, so a punch that ends at zero or at
    // identity, or that disturbs another part, fails below.
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalScale({1.5f, 1.5f, 1.5f});
    t.SetLocalEulerAngles({0, 30, 0});
    Vec3 pos = t.GetLocalPosition();
    Vec3 scale = t.GetLocalScale();
    Quat rot = t.GetLocalRotation();
    Vec3 start = c.read(t);
    Tween punch = c.make(t);
    // Without this a punch that did nothing would pass, since it too ends at the start.
    bool moved = false;
    while (punch.IsActive()) {
      Step(1, kFrame);
      moved = moved || !engine::Approximately(c.read(t), start, 1e-3f);
    }
    EXPECT_TRUE(moved);
    // Compared exactly, because any leftover would add up over repeated punches.
    EXPECT_EQ(t.GetLocalPosition(), pos);
    EXPECT_EQ(t.GetLocalScale(), scale);
    EXPECT_EQ(t.GetLocalRotation(), rot);
  }
}

TEST_F(TweenValuesTest, PunchElasticityDecidesHowFarItSwingsBack) {
  for (float elasticity : {0.0f, 1.0f}) {
    SCOPED_TRACE(elasticity);
    Transform& t = Make();
    Tween punch = Tweens::PunchPosition(t, {0, 1, 0}, 1.0f, 10, elasticity).SetEase(Ease::LINEAR);
    float lowest = 0.0f;
    float highest = 0.0f;
    while (punch.IsActive()) {
      Step(1, kFrame);
      lowest = std::min(lowest, t.GetLocalPosition().y);
      highest = std::max(highest, t.GetLocalPosition().y);
    }
    EXPECT_GT(highest, 0.8f);  // the first swing goes most of the way towards the strength
    if (elasticity == 0.0f) {
      // `lowest` begins at 0, the start height, so equality means that no frame went below it.
      EXPECT_EQ(lowest, 0.0f);
    } else {
      // With full elasticity the swing back passes the start by more than half the strength of 1.
      EXPECT_LT(lowest, -0.5f);
    }
  }
}

TEST_F(TweenValuesTest, AJumpPeaksAtItsPowerAboveTheLineAndLandsOnTheTarget) {
  Transform& t = Make();
  t.SetPosition({0, 10, 0});
  Tween jump = Tweens::Jump(t, {8, 2, 0}, 3.0f, 1, 1.0f).SetEase(Ease::LINEAR);
  Run(0.5f);
  // The straight line from (0, 10, 0) to (8, 2, 0) is at (4, 6, 0) at half time, and the power of
  // 3 is added on top of that.
  ExpectNear(t.GetPosition(), {4, 6 + 3, 0});
  Run(0.5f);
  EXPECT_EQ(t.GetPosition(), (Vec3{8, 2, 0}));
  EXPECT_FALSE(jump.IsActive());

  Transform& two = Make();
  // Start and target are both at height 0, so y is the jump alone. Two jumps share the 1 s: peaks
  // at 0.25 s and 0.75 s, with a touch of the ground at 0.5 s between them.
  Tweens::Jump(two, {8, 0, 0}, 1.5f, 2, 1.0f).SetEase(Ease::LINEAR);
  const float heights[] = {1.5f, 0.0f, 1.5f};  // at 0.25, 0.5 and 0.75 s
  for (float h : heights) {
    Run(0.25f);
    EXPECT_NEAR(two.GetPosition().y, h, 1e-4f);
  }
}

}  // namespace
