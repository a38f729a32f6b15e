// How tweens end: by themselves, killed with or without completing, with a destroyed target;
// handles that outlive their tween; which clock drives a tween; making and killing tweens from
// inside tween callbacks.
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/TweenManager.h"
#include "platform/motion/Tweens.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Ease;
using engine::Sequence;
using engine::Time;
using engine::Transform;
using engine::Tween;
using engine::TweenClock;
using engine::TweenManager;
using engine::Tweens;
using engine::Vec3;

// Plays tweens frame by frame in a test scene and checks where their targets stand, whether their
// handles still answer and how often completions ran. The fixture's Move makes a linear tween to x
// = 10 that counts its completion, and Run steps the engine by whole frames, so an expected
// position is just the share of time played. A frame of 1/64 s is exact in a float, which lets
// several tests compare with plain equality. Callbacks write to locals by reference, so those
// locals must outlive the frames that are run.
constexpr float kFrame = 1.0f / 64.0f;

class TweenLifetimeTest : public testing_support::EngineTest {
 protected:
  Transform& Make(const char* name = "t") { return scene().CreateObject(name)->transform(); }
  // Rounds to the nearest whole frame: 0.25 s gives 16 frames, while 1.3 s gives 83.2 and so 83
  // frames, or 1.296875 s.
  void Run(float seconds) { Step(static_cast<int>(seconds * 64.0f + 0.5f), kFrame); }
  // With the linear curve, x is 10 times the share of `seconds` played, so 0.25 s of a one second
  // move stands at 2.5. The counter belongs to the fixture, so tests that loop over cases must
  // reset it for each case.
  Tween Move(Transform& t, float seconds = 1.0f) {
    return Tweens::LocalMove(t, {10, 0, 0}, seconds).SetEase(Ease::LINEAR).OnComplete([this] { ++completions; });
  }
  int completions = 0;
};

// `loops` of -1 means without end. `expectedX` is read a second after the kill, so it also shows
// that nothing goes on writing.
struct KillCase {
  const char* name;
  float runFirst;  // seconds played before the kill
  int loops;
  bool complete;
  float expectedX;
  int expectedCompletions;
};

TEST_F(TweenLifetimeTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
  // In the last row the yoyo reaches 10 at 1.0 s and is back at 5 by 1.5 s. Completing it then
  // finishes the pass it is in, which ends at 0 and not at 10.
  const KillCase cases[] = {
      {"kill midway", 0.5f, 1, false, 5.0f, 0},
      {"complete midway", 0.5f, 1, true, 10.0f, 1},
      {"complete before it started", 0.0f, 1, true, 10.0f, 1},
      {"complete an endless yoyo on its way back", 1.5f, -1, true, 0.0f, 1},
  };
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.name);
    completions = 0;
    Transform& t = Make();
    Tween tween = Move(t).SetLoops(c.loops, engine::LoopType::YOYO);
    Run(c.runFirst);
    tween.Kill(c.complete);
    EXPECT_FALSE(tween.IsActive());
    // A tween that was still running would move on here: the first case would leave 5 and reach
    // 10.
    Run(1.0f);
    EXPECT_NEAR(t.GetLocalPosition().x, c.expectedX, 1e-4f);
    EXPECT_EQ(completions, c.expectedCompletions);
    tween.Kill(true);  // a second kill does nothing
    EXPECT_EQ(completions, c.expectedCompletions);
  }
}

TEST_F(TweenLifetimeTest, AFinishedTweensHandleStaysInactiveWhenItsSlotIsReused) {
  Transform& a = Make("a");
  Transform& b = Make("b");
  Tween first = Move(a, 0.25f);
  Run(0.25f);
  EXPECT_FALSE(first.IsActive());
  // The pool hands the freed slot to the next tween; the old handle must not reach it.
  size_t liveBefore = TweenManager::Current().LiveCount();
  Tween second = Move(b, 1.0f);
  EXPECT_EQ(TweenManager::Current().LiveCount(), liveBefore + 1);
  EXPECT_FALSE(first == second);
  first.Kill(true);
  first.Pause();
  // Had these reached the second tween, the delay of 5 s alone would keep b from being at 5 after
  // half a second. The kill above would have put it at 10 and raised the completion count to 2.
  first.SetEase(Ease::IN_BACK).SetLoops(3).SetDelay(5);
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(second.IsActive());
  EXPECT_TRUE(second.IsPlaying());
  Run(0.5f);
  EXPECT_NEAR(b.GetLocalPosition().x, 5.0f, 1e-4f);
  EXPECT_EQ(completions, 1);  // only the first tween's own ending
}

TEST_F(TweenLifetimeTest, AnEmptyHandleDoesNothing) {
  Tween none;
  Sequence noSequence;
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(none.IsPlaying());
  none.Kill(true);
  // Setters on an empty handle still return something to chain on, and the callback given here is
  // dropped without being called.
  none.SetEase(Ease::LINEAR).SetLoops(2).OnComplete([this] { ++completions; });
  noSequence.Append(none).AppendCallback([this] { ++completions; }).AppendInterval(1);
  Run(0.5f);
  EXPECT_EQ(completions, 0);
  // Neither the setters nor the appends on empty handles may take a slot in the pool.
  EXPECT_EQ(TweenManager::Current().LiveCount(), 0u);
}

TEST_F(TweenLifetimeTest, PausedTweensWaitAndPlayOn) {
  Transform& t = Make();
  Tween tween = Move(t);
  Run(0.25f);
  tween.Pause();
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  // The half second spent paused is not counted: 0.25 s before it and 0.25 s after it make 0.5 s,
  // hence 5.
  Run(0.5f);
  EXPECT_NEAR(t.GetLocalPosition().x, 2.5f, 1e-4f);
  tween.Play();
  Run(0.25f);
  EXPECT_NEAR(t.GetLocalPosition().x, 5.0f, 1e-4f);
}

// Unlike a paused tween, a muted one keeps its time: unmuted, it stands where a twin that
// wrote all along stands, to the bit; and it still writes its end.
TEST_F(TweenLifetimeTest, AMutedTweenKeepsItsTimeWritesItsEndAndOnceUnmutedStandsLikeItsTwin) {
  Transform& muted = Make("muted");
  Transform& twin = Make("twin");
  auto sway = [](Transform& t) {
    return Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::IN_OUT_SINE).SetLoops(-1, engine::LoopType::YOYO);
  };
  Tween quiet = sway(muted).SetMuted();
  sway(twin);
  // 83 frames bring both tweens to about 1.297 s, on the way back from the turn at 1.0 s, so the
  // comparison also covers the loop count and direction.
  Run(1.3f);  // past a loop's turn
  EXPECT_EQ(muted.GetLocalPosition(), Vec3::Zero());
  EXPECT_TRUE(quiet.IsPlaying());
  quiet.SetMuted(false);
  // Unmuting comes between frames, so one more frame is run to let the tween write before the two
  // are compared.
  Run(kFrame);
  EXPECT_EQ(muted.GetLocalPosition(), twin.GetLocalPosition());
  EXPECT_NE(muted.GetLocalPosition(), Vec3::Zero());

  Transform& ending = Make("ending");
  Move(ending, 0.5f).SetMuted();
  Run(0.25f);
  EXPECT_EQ(ending.GetLocalPosition(), Vec3::Zero());
  // The run goes past the end at 0.5 s. Though still muted, the tween must write its exact end
  // value and call its completion once.
  Run(0.5f);
  EXPECT_EQ(ending.GetLocalPosition(), (Vec3{10, 0, 0}));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenLifetimeTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
  float game = 0.0f;
  float real = 0.0f;
  Tweens::Count(0.0f, 1.0f, 1.0f, [&game](float v) { game = v; }).SetEase(Ease::LINEAR);
  Tweens::Count(0.0f, 1.0f, 1.0f, [&real](float v) { real = v; })
      .SetEase(Ease::LINEAR)
      .SetUpdate(TweenClock::REAL_TIME);
  Run(0.25f);
  Time::SetTimeScale(0.0f);
  // The game clock stands still for this half second while the real one goes on from 0.25 to 0.75.
  // At scale 2 the 0.125 s that follow add 0.25 to the game value but only 0.125 to the real one.
  Run(0.5f);
  EXPECT_NEAR(game, 0.25f, 1e-5f);
  EXPECT_NEAR(real, 0.75f, 1e-5f);
  Time::SetTimeScale(2.0f);
  Run(0.125f);
  EXPECT_NEAR(game, 0.5f, 1e-5f);
  EXPECT_NEAR(real, 0.875f, 1e-5f);
}

TEST_F(TweenLifetimeTest, ATweenWhoseTargetWasDestroyedStopsQuietly) {
  engine::LogCapture log;
  engine::GameObject* object = scene().CreateObject("doomed");
  Tween move = Move(object->transform());
  int steps = 0;
  // This tween writes a plain float and has no target object to watch, so SetLink is what ties its
  // life to the object.
  Tween linked = Tweens::Count(0.0f, 1.0f, 1.0f, [&steps](float) { ++steps; }).SetLink(object).OnComplete([this] {
    ++completions;
  });
  Run(0.25f);
  engine::Destroy(object);
  Run(0.25f);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(linked.IsActive());
  int stepsAtDeath = steps;
  Run(1.0f);
  EXPECT_EQ(steps, stepsAtDeath);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(TweenLifetimeTest, ATweenOfAnObjectThatIsGoingAwayNeitherWritesNorCompletes) {
  struct Case {
    const char* name;
    void (*destroy)(engine::GameObject*);
  };
  const Case cases[] = {
      {"marked for destruction", [](engine::GameObject* o) { engine::Destroy(o); }},
      {"its parent marked for destruction", [](engine::GameObject* o) { engine::Destroy(o->GetParent()); }},
      {"destroyed at once", [](engine::GameObject* o) { engine::DestroyImmediate(o); }},
  };
  // The first two say what follows the destruction. WHILE_PAUSED is different: it pauses both
  // tweens before the object is destroyed.
  enum class Then { NEXT_FRAME, KILL_WITH_COMPLETE, WHILE_PAUSED };
  for (const Case& c : cases) {
    for (Then then : {Then::NEXT_FRAME, Then::KILL_WITH_COMPLETE, Then::WHILE_PAUSED}) {
      SCOPED_TRACE(testing::Message() << c.name << ", then " << static_cast<int>(then));
      completions = 0;
      // The second case destroys the parent itself, so it is held through a Ref and tested before
      // it is cleaned up at the end of the round.
      engine::Ref<engine::GameObject> parent = scene().CreateObject("parent");
      engine::GameObject* object = scene().CreateObject("doomed", &parent->transform());
      int steps = 0;
      Tween move = Move(object->transform());
      Tween linked = Tweens::Count(0.0f, 1.0f, 1.0f, [&steps](float) { ++steps; }).SetLink(object).OnComplete([this] {
        ++completions;
      });
      Run(0.25f);
      if (then == Then::WHILE_PAUSED) {
        move.Pause();
        linked.Pause();
      }
      int stepsBefore = steps;
      c.destroy(object);
      // No frame has run since the destruction, so the handles must turn inactive at once, even
      // while a marked object still exists.
      EXPECT_FALSE(move.IsActive());
      EXPECT_FALSE(linked.IsActive());
      if (then == Then::KILL_WITH_COMPLETE) {
        // Asking for completion must not bring back a tween whose object is going: no last write
        // and no callback, as the counts below check.
        move.Kill(true);
        linked.Kill(true);
      }
      // The frame in which a marked object still exists, up to its end.
      Step(1, kFrame);
      EXPECT_EQ(steps, stepsBefore);
      EXPECT_EQ(completions, 0);
      // One frame is enough to free both slots, also when the tweens were paused.
      EXPECT_EQ(TweenManager::Current().LiveCount(), 0u);
      if (parent) engine::DestroyImmediate(parent.Get());
    }
  }
}

TEST_F(TweenLifetimeTest, CallbacksMayMakeAndKillTweensDuringThePass) {
  Transform& a = Make("a");
  Transform& b = Make("b");
  Transform& c = Make("c");
  // Both handles are empty when the callback captures them by reference. They are filled before or
  // during the run, and the callback reads them only when it fires.
  Tween victim;
  Tween follower;
  // Ends first in the pass, kills a tween not yet advanced this frame and starts another.
  Tweens::Count(0.0f, 1.0f, 0.25f).OnComplete([&] {
    victim.Kill();
    follower = Move(c, 0.25f);
  });
  victim = Move(b, 1.0f);
  Tween self;
  // `self` is declared on its own line first because the setter captures it by reference and kills
  // through it once the value reaches 0.5, at 0.5 s.
  self = Tweens::Count(0.0f, 1.0f, 1.0f, [&self](float v) {
           if (v >= 0.5f) self.Kill();  // a setter killing its own tween
         }).SetEase(Ease::LINEAR);
  Tween mover = Move(a, 1.0f);
  Run(0.25f);
  float victimX = b.GetLocalPosition().x;
  EXPECT_FALSE(victim.IsActive());
  EXPECT_TRUE(follower.IsActive());
  // Made inside the pass: it starts on the next frame.
  EXPECT_EQ(c.GetLocalPosition().x, 0.0f);
  // At 0.75 s in total the follower has had time for its 0.25 s, and the mover, undisturbed by the
  // kills around it, stands at 7.5.
  Run(0.5f);
  EXPECT_EQ(b.GetLocalPosition().x, victimX);
  EXPECT_NEAR(c.GetLocalPosition().x, 10.0f, 1e-4f);
  EXPECT_FALSE(self.IsActive());
  EXPECT_TRUE(mover.IsActive());
  EXPECT_NEAR(a.GetLocalPosition().x, 7.5f, 1e-4f);
}

TEST_F(TweenLifetimeTest, ACompletionMayStartTheNextTweenOfTheSameObject) {
  Transform& t = Make();
  Tween next;
  Move(t, 0.25f).OnComplete([&] { next = Tweens::LocalMove(t, {0, 0, 0}, 0.25f).SetEase(Ease::LINEAR); });
  Run(0.25f);
  // Made in the pass of the frame the first one ended: it waits for the next frame.
  EXPECT_EQ(t.GetLocalPosition().x, 10.0f);
  // Eight frames are half of the second move, which started from the 10 the first one left, so x
  // is 5.
  Run(0.125f);
  EXPECT_NEAR(t.GetLocalPosition().x, 5.0f, 1e-4f);
  Run(0.125f);
  EXPECT_EQ(t.GetLocalPosition().x, 0.0f);
  EXPECT_FALSE(next.IsActive());
}

TEST_F(TweenLifetimeTest, AHandDrivenValueReportsHalfwayAndExactlyOneBeforeItsCompletion) {
  std::vector<float> seen;
  bool completedAfterOne = false;
  Tweens::Count(0.0f, 1.0f, 1.0f, [&seen](float v) { seen.push_back(v); }).SetEase(Ease::LINEAR).OnComplete([&] {
    // The last value must already be written when the completion runs. The test asks for exactly
    // 1, so an end that is merely close would fail.
    completedAfterOne = !seen.empty() && seen.back() == 1.0f;
  });
  Run(0.5f);
  EXPECT_EQ(seen.back(), 0.5f);
  Run(0.5f);
  EXPECT_TRUE(completedAfterOne);
}

TEST_F(TweenLifetimeTest, APoolThatHasGrownServesLaterTweensWithoutGrowing) {
  std::vector<Transform*> targets;
  for (int i = 0; i < 300; ++i) targets.push_back(&Make());
  for (Transform* t : targets) Move(*t, 0.25f);
  Run(0.25f);
  // Read once the first 300 tweens have ended, so the second 300 must fit in the slots those gave
  // back. Both batches complete, which makes 600.
  size_t capacity = TweenManager::Current().Capacity();
  EXPECT_EQ(TweenManager::Current().LiveCount(), 0u);
  for (Transform* t : targets) Move(*t, 0.25f);
  EXPECT_EQ(TweenManager::Current().Capacity(), capacity);
  Run(0.25f);
  EXPECT_EQ(completions, 600);
}

}  // namespace
