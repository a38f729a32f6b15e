// Sequences: where Append, Join, Insert, pauses and callbacks land in time, loops of a whole
// sequence, and ending one early. Frames are 1/64 s.
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/TweenManager.h"
#include "platform/motion/Tweens.h"
#include "support/EngineTest.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using testing_support::ExpectNear;

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Time;
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using engine::Vec3;

// Builds sequences out of moves, counts, pauses and callbacks, runs them by whole frames and
// checks what stands where at which time. Mark gives a callback that records its name and the game
// time, and ExpectSamples walks through a list of times comparing three values. A sequence is
// filled before the first frame is run, since once it plays it takes no more steps. Most tweens
// are linear, so an expected value can be worked out from the time played.
constexpr float kFrame = 1.0f / 64.0f;

class TweenSequenceTest : public testing_support::EngineTest {
 protected:
  Transform& Make(const char* name = "t") { return scene().CreateObject(name)->transform(); }
  // Rounds to the nearest whole frame, so 0.1 s, which is 6.4 frames, would run 6.
  void Run(float seconds) { Step(static_cast<int>(seconds * 64.0f + 0.5f), kFrame); }
  // Notes the game time at which `name` happened.
  auto Mark(const char* name) {
    // The callback keeps the pointer and copies the text only when it fires, so `name` must live
    // that long, as a string literal does.
    return [this, name] { marks.push_back({name, Time::GameTime()}); };
  }
  struct MarkTime {
    std::string name;
    float time;
  };
  std::vector<MarkTime> marks;
  // Three values the test's tweens write, as they should stand at a time from the start.
  struct Sample {
    float at;
    float values[3];
  };
  // Runs on to each sample's time and checks the values there.
  void ExpectSamples(std::initializer_list<Sample> samples, const float (&values)[3]) {
    // Times count from this call, so it belongs right after the sequence is built, with the
    // samples in rising order: samples at 0.25 and 0.5 run 16 frames each.
    float now = 0.0f;
    for (const Sample& sample : samples) {
      Run(sample.at - now);
      now = sample.at;
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(values[i], sample.values[i], 1e-5f) << i << " at " << sample.at;
    }
  }
};

TEST_F(TweenSequenceTest, AppendedStepsRunOneAfterAnotherEachFromWhereTheLastLeft) {
  // A walk of three legs, a pause, a jump, a pause and a last call, as the run's finish plays.
  Transform& runner = Make("runner");
  Sequence s = Sequence::Create();
  s.AppendCallback(Mark("start"));
  s.Append(Tweens::Move(runner, {30, 0, 0}, 0.5f).SetEase(Ease::LINEAR));
  s.AppendCallback(Mark("at end point"));
  s.Append(Tweens::Move(runner, {150, 0, 0}, 2.0f).SetEase(Ease::LINEAR));
  s.AppendCallback(Mark("drop"));
  s.Append(Tweens::Move(runner, {210, 0, 0}, 1.0f).SetEase(Ease::LINEAR));
  s.AppendInterval(0.1f);
  s.Append(Tweens::Jump(runner, {210, 20, 10}, 10.0f, 1, 1.0f).OnComplete(Mark("landed")));
  s.AppendInterval(0.3f);
  s.AppendCallback(Mark("money stack"));
  s.OnComplete(Mark("complete"));
  // 1.5 s is 1.0 s into a leg of 2 s that leads from 30 to 150, so x is 30 + 60 = 90. Had the leg
  // started from the place where the runner stood when the tween was made, x would be 75.
  Run(1.5f);
  // Halfway along the second leg, which started where the first one ended.
  ExpectNear(runner.GetPosition(), {90, 0, 0});
  Run(4.0f);
  // The times add up from the steps: 0.5, then 2.0 and 1.0 to 3.5, a pause to 3.6, the jump to 4.6
  // and a pause to 4.9. The last callback and the completion share that time but must come in this
  // order.
  const MarkTime expected[] = {{"start", 0.0f},  {"at end point", 0.5f}, {"drop", 2.5f},
                               {"landed", 4.6f}, {"money stack", 4.9f},  {"complete", 4.9f}};
  ASSERT_EQ(marks.size(), std::size(expected));
  for (size_t i = 0; i < marks.size(); ++i) {
    EXPECT_EQ(marks[i].name, expected[i].name);
    // Each fires on the first frame that reaches its time.
    EXPECT_GE(marks[i].time + 1e-4f, expected[i].time) << marks[i].name;
    // The steps of 0.1 and 0.3 s do not end on a frame, so a call may come up to one frame late
    // but not before its time.
    EXPECT_LE(marks[i].time, expected[i].time + kFrame) << marks[i].name;
  }
  EXPECT_EQ(runner.GetPosition(), (Vec3{210, 20, 10}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, JoinsInsertsAndDelaysPlaceTweensInTime) {
  float v[3] = {0, 0, 0};
  auto value = [](float& out, float seconds) {
    return Tweens::Count(0.0f, 1.0f, seconds, [&out](float x) { out = x; }).SetEase(Ease::LINEAR);
  };
  Sequence s = Sequence::Create();
  s.Append(value(v[0], 1.0f));
  // Joined to the first, a quarter second late.
  s.Join(value(v[1], 0.5f).SetDelay(0.25f));
  // This leaves a gap after the first tween ends at 1.0 s. The values hold through it, and the
  // sequence lasts until 2.5 s, the end of its latest step.
  s.Insert(2.0f, value(v[2], 0.5f));
  s.InsertCallback(1.5f, Mark("inserted call"));
  s.OnComplete(Mark("complete"));
  ExpectSamples({{0.25f, {0.25f, 0.0f, 0.0f}},
                 {0.5f, {0.5f, 0.5f, 0.0f}},
                 {1.0f, {1.0f, 1.0f, 0.0f}},
                 {2.0f, {1.0f, 1.0f, 0.0f}},
                 {2.25f, {1.0f, 1.0f, 0.5f}},
                 {2.5f, {1.0f, 1.0f, 1.0f}}},
                v);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_NEAR(marks[0].time, 1.5f, 1e-4f);
  EXPECT_NEAR(marks[1].time, 2.5f, 1e-4f);
}

// `build` places the probe in a fresh sequence, and `probeStart` is when it should begin, in
// seconds from the start of that sequence.
struct PlacementCase {
  const char* name;
  std::function<void(Sequence&, Tween probe)> build;
  float probeStart;
};

TEST_F(TweenSequenceTest, EachWayOfPlacingPutsATweenAtItsTime) {
  auto second = [] { return Tweens::Count(0.0f, 1.0f, 1.0f); };
  // Join goes by the start of the step placed last, whatever its kind: after a pause of 0.5 s and
  // a tween it gives 0.5, and after a tween of 1 s and a pause it gives 1.0, where the pause
  // began. Append goes by the end, and a tween's own delay is added: 1.0 + 0.25 = 1.25.
  const PlacementCase cases[] = {
      {"join on an empty sequence", [](Sequence& s, Tween p) { s.Join(p); }, 0.0f},
      {"append after a tween", [&](Sequence& s, Tween p) { s.Append(second()).Append(p); }, 1.0f},
      {"append with its own delay", [&](Sequence& s, Tween p) { s.Append(second()).Append(p.SetDelay(0.25f)); }, 1.25f},
      {"join the last tween", [&](Sequence& s, Tween p) { s.AppendInterval(0.5f).Append(second()).Join(p); }, 0.5f},
      {"join a pause", [&](Sequence& s, Tween p) { s.Append(second()).AppendInterval(0.25f).Join(p); }, 1.0f},
      {"join a callback", [&](Sequence& s, Tween p) { s.Append(second()).AppendCallback([] {}).Join(p); }, 1.0f},
      {"insert at a time", [&](Sequence& s, Tween p) { s.Append(second()).Insert(0.75f, p); }, 0.75f},
      {"append after a pause", [](Sequence& s, Tween p) { s.AppendInterval(0.5f).Append(p); }, 0.5f},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A negative value means no step yet, so that only the probe's first write is timed.
    float firstStep = -1.0f;
    Tween probe = Tweens::Count(0.0f, 1.0f, 0.25f, [&firstStep](float) {
      if (firstStep < 0.0f) firstStep = Time::GameTime();
    });
    // Game time runs on from case to case, so starts are measured from here.
    float startedAt = Time::GameTime();
    Sequence s = Sequence::Create();
    c.build(s, probe);
    Run(2.0f);
    // The first frame that reaches the start (frames are 1/64 s, so starts fall on frames).
    float expected = c.probeStart > 0.0f ? c.probeStart : kFrame;
    EXPECT_NEAR(firstStep - startedAt, expected, 1e-4f);
    s.Kill();
  }
}

TEST_F(TweenSequenceTest, AnEndlessSequenceRestartsFromTheStartValues) {
  // A bounce: up and grow, back and shrink, a pause; again and again (0.75 s a cycle).
  Transform& alert = Make("alert");
  alert.SetLocalPosition({5, 0, 0});
  Vec3 p = alert.GetLocalPosition();
  Sequence s = Sequence::Create();
  s.Append(Tweens::LocalMove(alert, p + Vec3{0, 60, 0}, 0.25f).SetEase(Ease::LINEAR));
  s.Join(Tweens::Scale(alert, 1.1f, 0.25f).SetEase(Ease::LINEAR));
  s.Append(Tweens::LocalMove(alert, p, 0.25f).SetEase(Ease::LINEAR));
  s.Join(Tweens::Scale(alert, 1.0f, 0.25f).SetEase(Ease::LINEAR));
  s.AppendInterval(0.25f);
  s.SetLoops(-1);
  // One cycle is 0.125 + 0.25 + 0.125 + 0.25 = 0.75 s. Repeating it shows that each loop starts
  // again from p and scale 1; a loop that built on the last one would drift further each time.
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    Run(0.125f);
    ExpectNear(alert.GetLocalPosition(), p + Vec3{0, 30, 0});
    EXPECT_NEAR(alert.GetLocalScale().x, 1.05f, 1e-4f);
    // This is 0.375 s into the cycle, halfway through the way down, so the height is again 30.
    Run(0.25f);
    ExpectNear(alert.GetLocalPosition(), p + Vec3{0, 30, 0});
    Run(0.125f);
    ExpectNear(alert.GetLocalPosition(), p);
    Run(0.25f);
    ExpectNear(alert.GetLocalPosition(), p);
    ExpectNear(alert.GetLocalScale(), Vec3::One());
    EXPECT_TRUE(s.IsActive());
  }
}

TEST_F(TweenSequenceTest, AYoyoSequencePlaysBackAndCallsEachCallbackOncePerPass) {
  float v = 0.0f;
  Sequence s = Sequence::Create();
  s.Append(Tweens::Count(0.0f, 1.0f, 0.5f, [&v](float x) { v = x; }).SetEase(Ease::LINEAR));
  s.AppendCallback(Mark("end"));
  s.InsertCallback(0.0f, Mark("start"));
  s.SetLoops(2, LoopType::YOYO);
  Run(0.25f);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
  // The turn is at 0.5 s, so at 0.75 s the value is back at 0.5.
  Run(0.5f);
  EXPECT_NEAR(v, 0.5f, 1e-5f);  // on the way back
  Run(0.25f);
  EXPECT_EQ(v, 0.0f);
  EXPECT_FALSE(s.IsActive());
  std::vector<std::string> names;
  for (const MarkTime& m : marks) names.push_back(m.name);
  // "end" lies right on the turn and must fire once there, not once for each direction. "start"
  // lies at time 0, which the play head leaves on the first pass and reaches again at the end of
  // the second.
  EXPECT_EQ(names, (std::vector<std::string>{"start", "end", "start"}));
}

TEST_F(TweenSequenceTest, EveryStepOfAYoyoSequencePlaysAgainOnEachPass) {
  // Three legs, the last one placed first in time: each pass, forwards and back, plays each leg
  // when the play head crosses it, however far earlier passes got.
  float v[3] = {0, 0, 0};
  auto leg = [&v](int i) {
    return Tweens::Count(0.0f, 1.0f, 0.25f, [&v, i](float x) { v[i] = x; }).SetEase(Ease::LINEAR);
  };
  Sequence s = Sequence::Create();
  s.Insert(0.25f, leg(0));
  s.Insert(0.5f, leg(1));
  s.Insert(0.0f, leg(2));
  s.SetLoops(3, LoopType::YOYO);
  // A pass lasts 0.75 s and the legs play in the order 2, 0, 1. At 0.875 s the second pass is
  // 0.125 s into its way back, so the play head is at 0.625 and leg 1 at half. At 1.625 s the
  // third pass is at 0.125, with leg 2 at half and leg 0 back at 0.
  ExpectSamples({{0.125f, {0.0f, 0.0f, 0.5f}},
                 {0.375f, {0.5f, 0.0f, 1.0f}},
                 {0.625f, {1.0f, 0.5f, 1.0f}},
                 {0.875f, {1.0f, 0.5f, 1.0f}},
                 {1.125f, {0.5f, 0.0f, 1.0f}},
                 {1.375f, {0.0f, 0.0f, 0.5f}},
                 {1.625f, {0.0f, 0.0f, 0.5f}},
                 {1.875f, {0.5f, 0.0f, 1.0f}},
                 {2.125f, {1.0f, 0.5f, 1.0f}}},
                v);
  // This runs to 2.375 s, past the end of the third pass at 2.25 s. That pass goes forwards, so
  // leg 1 stays at 1.
  Run(0.25f);
  EXPECT_EQ(v[1], 1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, JoinedFlashesOfAnEmptySequenceRunTogether) {
  Color colours[3] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
  Sequence flash = Sequence::Create();
  // The loop variable must be a reference: the getter and setter capture it, and a copy would be
  // gone by the time the tweens run.
  for (Color& colour : colours) {
    flash.Join(Tweens::Fade([&colour] { return colour; }, [&colour](Color c) { colour = c; }, 0.5f, 0.2f)
                   .SetLoops(2, LoopType::YOYO));
  }
  Step(13, kFrame);  // just past the turn at 0.2 s
  for (const Color& colour : colours) EXPECT_NEAR(colour.a, 0.5f, 0.01f);
  // 26 frames are about 0.406 s, just past the 0.4 s that two loops take, so the alpha is back at
  // exactly 0.
  Step(13, kFrame);
  for (const Color& colour : colours) EXPECT_EQ(colour.a, 0.0f);
  EXPECT_FALSE(flash.IsActive());
}

TEST_F(TweenSequenceTest, KillingStopsPendingStepsAndCompletingRunsThemToTheEnd) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    marks.clear();
    Transform& t = Make();
    Sequence s = Sequence::Create();
    Tween move = Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::LINEAR);
    s.Append(move);
    s.AppendCallback(Mark("after move"));
    s.Append(Tweens::Scale(t, 2.0f, 1.0f));
    s.OnComplete(Mark("complete"));
    Run(0.5f);
    s.Kill(complete);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(engine::TweenManager::Current().LiveCount(), 0u);  // every placed step ended too
    // Only 1.5 s of the sequence were left, so a step that had survived the kill would show by
    // now.
    Run(2.0f);
    if (complete) {
      ExpectNear(t.GetLocalPosition(), {10, 0, 0});
      ExpectNear(t.GetLocalScale(), {2, 2, 2});
      // Completing also fires the callback that was still pending, ahead of the sequence's own
      // completion.
      ASSERT_EQ(marks.size(), 2u);
      EXPECT_EQ(marks[1].name, "complete");
    } else {
      ExpectNear(t.GetLocalPosition(), {5, 0, 0});
      ExpectNear(t.GetLocalScale(), {1, 1, 1});
      EXPECT_TRUE(marks.empty());
    }
  }
}

TEST_F(TweenSequenceTest, ACallbackMayKillItsOwnSequence) {
  Transform& t = Make();
  Sequence s = Sequence::Create();
  // The handle is captured by reference and outlives the run. The kill comes at time 0, before the
  // move has had its turn, so the object must stay at zero.
  s.AppendCallback([&s] { s.Kill(); });
  s.Append(Tweens::LocalMove(t, {10, 0, 0}, 0.5f));
  s.OnComplete(Mark("complete"));
  Run(1.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(t.GetLocalPosition(), Vec3::Zero());
  EXPECT_TRUE(marks.empty());
}

TEST_F(TweenSequenceTest, ACallbackMayCompleteItsOwnSequenceOnce) {
  Transform& t = Make();
  Sequence s = Sequence::Create();
  s.AppendCallback([&s] { s.Kill(true); });
  s.Append(Tweens::LocalMove(t, {10, 0, 0}, 0.5f));
  s.OnComplete(Mark("complete"));
  // A single frame must do it all: the callback completes the sequence from inside, the 0.5 s move
  // jumps to its end, and the completion is called once, not again when the frame's own pass goes
  // on.
  Step(1, kFrame);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(t.GetLocalPosition(), (Vec3{10, 0, 0}));
  EXPECT_EQ(marks.size(), 1u);
}

TEST_F(TweenSequenceTest, PlacedTweensBelongToTheSequence) {
  // The capture must stand before the refused kill, or its message would be missed.
  engine::LogCapture log;
  Transform& t = Make();
  Tween move = Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::LINEAR);
  Sequence s = Sequence::Create();
  s.Append(move);
  move.Kill();  // refused: the sequence plays it
  EXPECT_TRUE(move.IsActive());
  EXPECT_TRUE(log.Contains("[Tween] "));
  Run(0.5f);
  ExpectNear(t.GetLocalPosition(), {5, 0, 0});
  // Once it plays, a sequence takes nothing more; the offered tween plays on its own.
  Tween late = Tweens::Scale(t, 3.0f, 0.25f);
  s.Append(late);
  Run(0.25f);
  ExpectNear(t.GetLocalScale(), {3, 3, 3});
  // Killing the sequence does end the placed move, which the move's own handle could not do.
  s.Kill();
  EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenSequenceTest, ATweenWhoseTargetDiesSitsStillWhileItsSequenceGoesOn) {
  engine::GameObject* doomed = scene().CreateObject("doomed");
  Transform& other = Make("other");
  Sequence s = Sequence::Create();
  s.Append(Tweens::LocalMove(doomed->transform(), {10, 0, 0}, 0.5f));
  s.Join(Tweens::LocalMove(other, {10, 0, 0}, 1.0f).SetEase(Ease::LINEAR));
  s.AppendCallback(Mark("after"));
  Run(0.25f);
  engine::Destroy(doomed);
  // The other move ends at 1.0 s, and the callback after it must still come, once, although the
  // first step lost its target at 0.25 s.
  Run(1.0f);
  ExpectNear(other.GetLocalPosition(), {10, 0, 0});
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_FALSE(s.IsActive());
}

}  // namespace
