// Async routines on the frame loop: waits and their timing, cancellation, owners, awaiting
// other routines, and freeing frames.
#include "platform/motion/Routine.h"

#include "platform/engine/Engine.h"
#include "platform/motion/CancellationSource.h"
#include "platform/motion/RoutineScheduler.h"
#include "platform/motion/RoutineWait.h"
#include "platform/motion/RoutineWaitUntil.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::CancellationSource;
using engine::CancellationToken;
using engine::Routine;
using engine::RoutineWait;
using engine::Time;

// What one routine did: code before and after its wait, when it resumed, and whether its
// frame (with its locals) has been destroyed.
struct Probe {
  int before = 0;
  int after = 0;
  // A count rather than a flag, so a frame destroyed twice shows up and one probe can serve
  // several routines.
  int destroyed = 0;
  int64_t resumedFrame = -1;
};

// Lives as a local in a coroutine frame, so its destructor runs both when the routine finishes and
// when a suspended frame is destroyed. The counter it points to must outlive that frame.
struct Guard {
  int* destroyed;
  ~Guard() { ++*destroyed; }
};

// Takes the wait by value, so it is kept in the coroutine frame, but the probe by reference, so
// the probe must outlive the routine. When the wait is cancelled, control does not come back from
// the co_await: the frame is destroyed, the guard counts it, and the lines after the wait do not
// run.
template <class Wait>
Routine WaitThen(Probe& probe, Wait wait) {
  Guard guard{&probe.destroyed};
  ++probe.before;
  co_await wait;
  ++probe.after;
  probe.resumedFrame = Time::FrameCount();
}

// A component whose member routines are tied to it.
class RoutineTestOwner : public engine::Component {
  SS_OBJECT(RoutineTestOwner, engine::Component)

 public:
  // Suspends once per frame, so it finishes in the frame numbered by its argument after the start.
  // With 0 it would finish without suspending.
  Routine WaitFrames(Probe& probe, int frames) {
    Guard guard{&probe.destroyed};
    ++probe.before;
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    ++probe.after;
  }
  // The child is a free function with no tie to this component. When the component goes away, the
  // child can end only because its parent does.
  Routine AwaitChild(Probe& probe, Probe& childProbe) {
    Guard guard{&probe.destroyed};
    ++probe.before;
    co_await WaitThen(childProbe, engine::Delay(1.0f));
    ++probe.after;
  }

  // Runs once, from the next frame update.
  std::function<void()> onNextUpdate;

 protected:
  void OnUpdate() override {
    if (!onNextUpdate) return;
    // The callback is taken out and the member cleared before the call. That way the callback can
    // install a new one without it being wiped, and its closure stays alive in the local even if
    // it destroys this component. The explicit null is needed because a moved-from std::function
    // has an unspecified value.
    auto run = std::move(onNextUpdate);
    onNextUpdate = nullptr;
    run();
  }
};
SS_DEFINE_TYPE(RoutineTestOwner);

class RoutineTest : public testing_support::EngineTest {
 protected:
  RoutineTestOwner* MakeOwner() { return scene().CreateObject("owner")->AddComponent<RoutineTestOwner>(); }
  size_t Running() { return engine::RoutineScheduler::Current().RunningCount(); }
};

// ---- Timing ------------------------------------------------------------------------------

struct TimingCase {
  const char* name;
  // A function rather than a ready wait, so each case creates its wait at the moment its routine
  // starts.
  RoutineWait (*wait)();
  float dt;
  float timeScale;
  int frozenFrames;    // frames at time scale 0 before `timeScale` applies
  int expectedFrames;  // frames after the start frame until the resume; 0: not within 200
};

// The counts follow from adding up frame deltas until the delay is reached. For 0.1 s at 0.03 s
// per frame, three frames give 0.09 and the fourth gives 0.12, hence 4. At half time scale a 1/60
// s frame counts as 1/120 s, hence 12 instead of 6. Thirty frozen frames add nothing to game time,
// hence 30 + 6 = 36, while real time still ends after 6.
const TimingCase kTimingCases[] = {
    {"next frame", [] { return engine::NextFrame(); }, 1.0f / 60, 1, 0, 1},
    {"zero delay still waits a frame", [] { return engine::Delay(0); }, 1.0f / 60, 1, 0, 1},
    {"100 ms at 60 fps", [] { return engine::Delay(0.1f); }, 1.0f / 60, 1, 0, 6},
    {"100 ms at 20 fps", [] { return engine::Delay(0.1f); }, 0.05f, 1, 0, 2},
    {"float sums reach the delay", [] { return engine::Delay(0.3f); }, 0.1f, 1, 0, 3},
    {"overshoot ends in the frame that passes it", [] { return engine::Delay(0.1f); }, 0.03f, 1, 0, 4},
    {"3 s of game time", [] { return engine::Delay(3.0f); }, 1.0f / 60, 1, 0, 180},
    {"half time scale doubles game-time waits", [] { return engine::Delay(0.1f); }, 1.0f / 60, 0.5f, 0, 12},
    {"time scale 0 freezes game time", [] { return engine::Delay(0.1f); }, 1.0f / 60, 0, 0, 0},
    {"a frozen stretch adds to game-time waits", [] { return engine::Delay(0.1f); }, 1.0f / 60, 1, 30, 36},
    {"time scale 0 leaves real time running", [] { return engine::DelayRealtime(0.1f); }, 1.0f / 60, 0, 0, 6},
    {"real time ignores a frozen stretch", [] { return engine::DelayRealtime(0.1f); }, 1.0f / 60, 1, 30, 6},
    {"real time ignores the time scale", [] { return engine::DelayRealtime(0.1f); }, 1.0f / 60, 0.5f, 0, 6},
};

TEST_F(RoutineTest, WaitsEndInTheFrameWhoseDeltasReachTheDelay) {
  for (const TimingCase& c : kTimingCases) {
    SCOPED_TRACE(c.name);
    Step(1, c.dt);
    const int64_t start = Time::FrameCount();
    Probe probe;
    Routine r = WaitThen(probe, c.wait());
    EXPECT_EQ(probe.before, 1);
    Time::SetTimeScale(0);
    // A real-time wait can already end during these frames. The loop below then does not run, and
    // the frame number recorded inside the routine still gives the right count.
    Step(c.frozenFrames, c.dt);
    Time::SetTimeScale(c.timeScale);
    for (int i = 0; i < 200 && probe.after == 0; ++i) Step(1, c.dt);
    if (c.expectedFrames == 0) {
      EXPECT_EQ(probe.after, 0);
    } else {
      EXPECT_EQ(probe.resumedFrame - start, c.expectedFrames);
    }
    // Ends the case that is still waiting at time scale 0; for the finished ones there is nothing
    // left to stop. The step after it lets the scheduler free the frame, so one destruction is
    // expected either way.
    r.Stop();
    Step(1);
    EXPECT_EQ(probe.destroyed, 1);
    // The time scale is shared engine state, so the next case would otherwise start its wait at
    // this one's scale.
    Time::SetTimeScale(1);
  }
}

TEST_F(RoutineTest, ARepeatingWaitKeepsItsPaceBecauseTheFrameItRestartsInDoesNotCount) {
  int ticks = 0;
  // The counter is a parameter, so the reference is stored in the coroutine frame. A capture would
  // stay in the lambda object, which would then have to outlive the routine.
  auto loop = [](int& count) -> Routine {
    for (;;) {
      co_await engine::Delay(0.1f);
      ++count;
    }
  };
  // The returned handle is dropped and the routine runs on, so a handle's lifetime does not decide
  // the routine's.
  loop(ticks);
  Step(5, 0.05f);
  // Two frames of 0.05 s fill one delay, so ticks fall in frames 2 and 4, and by frame 10 there
  // are five. If the frame of a restart counted as well, the second tick would already come in
  // frame 3.
  EXPECT_EQ(ticks, 2);
  Step(5, 0.05f);
  EXPECT_EQ(ticks, 5);
}

TEST_F(RoutineTest, AWaitBegunDuringAFrameCountsFromTheNextFrame) {
  // Begun in a frame update, before that frame's pass: the frame's own delta has already gone.
  struct Case {
    const char* name;
    RoutineWait (*wait)();
    int expectedFrames;
  };
  const Case cases[] = {
      {"next frame", [] { return engine::NextFrame(); }, 1},
      {"100 ms at 20 fps", [] { return engine::Delay(0.1f); }, 2},
      {"real time", [] { return engine::DelayRealtime(0.1f); }, 2},
  };
  RoutineTestOwner* owner = MakeOwner();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe probe;
    int64_t start = -1;
    // The callback runs inside the next Step, so the routine starts in the middle of a frame and
    // `start` is that very frame's number. The references it captures are still valid then.
    owner->onNextUpdate = [&] {
      start = Time::FrameCount();
      WaitThen(probe, c.wait());
    };
    Step(1, 0.05f);
    // If the running frame's delta were counted, the next-frame wait would already have ended
    // here.
    EXPECT_EQ(probe.after, 0);
    Step(c.expectedFrames, 0.05f);
    EXPECT_EQ(probe.resumedFrame - start, c.expectedFrames);
  }
}

TEST_F(RoutineTest, ARoutineRunsAtOnceUpToItsFirstWait) {
  Probe probe;
  Routine r = WaitThen(probe, engine::NextFrame());
  EXPECT_EQ(probe.before, 1);
  EXPECT_TRUE(r.IsRunning());
  Step();
  EXPECT_EQ(probe.after, 1);
  EXPECT_TRUE(r.IsCompleted());
  // The frame of a finished routine is freed within the step that finished it, without another
  // pass.
  EXPECT_EQ(probe.destroyed, 1);
  EXPECT_EQ(Running(), 0u);
}

// ---- Cancellation ------------------------------------------------------------------------

struct CancelCase {
  const char* name;
  // Takes the token as an argument, so every run of a case gets one from a fresh source.
  Routine (*start)(Probe&, CancellationToken);
};

const CancelCase kCancelCases[] = {
    {"next frame", [](Probe& p, CancellationToken t) { return WaitThen(p, engine::NextFrame(t)); }},
    {"game-time delay", [](Probe& p, CancellationToken t) { return WaitThen(p, engine::Delay(0.1f, t)); }},
    {"real-time delay", [](Probe& p, CancellationToken t) { return WaitThen(p, engine::DelayRealtime(0.1f, t)); }},
    {"condition",
     [](Probe& p, CancellationToken t) { return WaitThen(p, engine::WaitUntil([] { return false; }, t)); }},
};

TEST_F(RoutineTest, ACancelledWaitEndsItsRoutineWithoutRunningTheCodeAfterIt) {
  for (const CancelCase& c : kCancelCases) {
    SCOPED_TRACE(c.name);
    // A token cancelled beforehand does not keep the routine from starting: it still runs up to
    // its wait and ends there, which is why `before` is 1 in both rounds.
    for (bool cancelBeforeWaiting : {false, true}) {
      SCOPED_TRACE(cancelBeforeWaiting ? "cancelled before the wait" : "cancelled while waiting");
      CancellationSource source;
      if (cancelBeforeWaiting) source.Cancel();
      Probe probe;
      Routine r = c.start(probe, source.Token());
      source.Cancel();
      // Twenty frames are about 0.33 s, well past the 0.1 s delays, so a wait that missed its
      // cancellation would show in `after`.
      Step(20);
      EXPECT_EQ(probe.before, 1);
      EXPECT_EQ(probe.after, 0);
      EXPECT_EQ(probe.destroyed, 1);
      EXPECT_TRUE(r.IsCancelled());
      EXPECT_EQ(Running(), 0u);
    }
  }
}

// When the end of a delay and its cancellation fall into the same frame, the cancellation wins.
TEST_F(RoutineTest, CancellingWhileTheWaitEndsInTheSameFrameStillEndsTheRoutine) {
  CancellationSource source;
  Probe probe;
  WaitThen(probe, engine::Delay(0.1f, source.Token()));
  Step(5);
  source.Cancel();  // the sixth frame would have ended the wait
  Step(1);
  EXPECT_EQ(probe.after, 0);
}

TEST_F(RoutineTest, RenewingASourceCancelsTheOldWaitAndTheNewOneStartsAfresh) {
  // The magnet pattern: cancel, make a new source, start again, all in one event.
  CancellationSource token;
  Probe first;
  Probe second;
  WaitThen(first, engine::Delay(3.0f, token.Token()));
  Step(120);
  token.Cancel();
  token = CancellationSource();
  WaitThen(second, engine::Delay(3.0f, token.Token()));
  // The first wait had used 120 of its 180 frames and would have ended in the 60th of these. The
  // second needs all 180, so it is still one frame short.
  Step(179);
  EXPECT_EQ(first.after, 0);
  EXPECT_EQ(second.after, 0);
  Step(1);
  EXPECT_EQ(second.after, 1);
  EXPECT_EQ(first.destroyed, 1);
}

TEST_F(RoutineTest, ASourceThatGoesAwayCancelsItsTokens) {
  Probe replaced;
  Probe dropped;
  auto token = std::make_unique<CancellationSource>();
  CancellationSource kept;
  WaitThen(replaced, engine::NextFrame(kept.Token()));
  WaitThen(dropped, engine::NextFrame(token->Token()));
  kept = CancellationSource();  // assigned over without a Cancel()
  token.reset();
  Step(3);
  EXPECT_EQ(replaced.after, 0);
  EXPECT_EQ(dropped.after, 0);
  // The variable now holds the new source. Only the state it held before was cancelled by the
  // assignment.
  EXPECT_FALSE(kept.IsCancellationRequested());
}

// ---- Owners ------------------------------------------------------------------------------

TEST_F(RoutineTest, ARoutineOfADestroyedComponentNeverResumes) {
  struct DestroyCase {
    const char* name;
    void (*destroy)(RoutineTestOwner&);
    // Frames the routine waits after the first: the wait would be over in the frame after the
    // destruction (a component destroyed on its own only counts from the end of that frame).
    int framesLeft;
  };
  const DestroyCase cases[] = {
      {"component destroyed", [](RoutineTestOwner& o) { engine::Destroy(&o); }, 2},
      {"object marked for destruction", [](RoutineTestOwner& o) { engine::Destroy(&o.gameObject()); }, 1},
      {"object destroyed at once", [](RoutineTestOwner& o) { engine::DestroyImmediate(&o.gameObject()); }, 1},
      {"object destroyed by its own frame update, before the routines resume",
       [](RoutineTestOwner& o) { o.onNextUpdate = [&o] { engine::Destroy(&o.gameObject()); }; }, 1},
  };
  for (const DestroyCase& c : cases) {
    SCOPED_TRACE(c.name);
    RoutineTestOwner* owner = MakeOwner();
    Probe probe;
    // The first frame of the wait is used up by the step before the destruction, which leaves
    // exactly `framesLeft` frames to go.
    Routine r = owner->WaitFrames(probe, 1 + c.framesLeft);
    Step(1);
    c.destroy(*owner);
    // Longer than any remaining wait in the table, so a routine that survived its owner would have
    // resumed by now.
    Step(5);
    EXPECT_EQ(probe.after, 0);
    EXPECT_EQ(probe.destroyed, 1);
    EXPECT_TRUE(r.IsCancelled());
  }
}

TEST_F(RoutineTest, TokensTiedToAComponentEndFreeRoutinesWhenItIsDestroyed) {
  RoutineTestOwner* owner = MakeOwner();
  CancellationSource linked(*owner);
  Probe bySource;
  Probe byToken;
  WaitThen(bySource, engine::Delay(1.0f, linked.Token()));
  // Ties the wait straight to the component, with no source to keep; `linked` gets the same effect
  // through a source that can also be cancelled by hand.
  WaitThen(byToken, engine::Delay(1.0f, CancellationToken::WhenDestroyed(*owner)));
  EXPECT_FALSE(linked.IsCancellationRequested());
  engine::Destroy(owner);
  Step(2);
  EXPECT_TRUE(linked.IsCancellationRequested());
  EXPECT_EQ(bySource.after, 0);
  EXPECT_EQ(byToken.after, 0);
  // The delays last 60 frames and only 2 have passed, so the unchanged probes alone would prove
  // little. The empty scheduler shows that both routines really ended.
  EXPECT_EQ(Running(), 0u);
}

// ---- Awaiting routines -------------------------------------------------------------------

TEST_F(RoutineTest, AParentCarriesOnInTheFrameItsChildFinishes) {
  Probe parent;
  Probe child;
  auto run = [](Probe& p, Probe& c) -> Routine {
    ++p.before;
    // The child runs up to its own wait right here, before the parent suspends, so its delay
    // counts from the parent's start.
    co_await WaitThen(c, engine::Delay(0.1f));
    p.resumedFrame = Time::FrameCount();
    ++p.after;
  };
  Routine r = run(parent, child);
  Step(5);
  EXPECT_EQ(child.after, 0);
  Step(1);
  EXPECT_EQ(child.after, 1);
  EXPECT_EQ(parent.after, 1);
  // Equal frame numbers show that the parent is resumed in the pass that finished the child, not
  // one frame later.
  EXPECT_EQ(parent.resumedFrame, child.resumedFrame);
  EXPECT_TRUE(r.IsCompleted());
  EXPECT_EQ(child.destroyed, 1);
}

// The co_return makes this a coroutine even though it has no wait, so it is complete by the time
// the caller gets its handle.
Routine CountOnce(int& steps) {
  ++steps;
  co_return;
}

Routine CountTwiceThenOnce(int& steps) {
  co_await CountOnce(steps);
  co_await CountOnce(steps);
  ++steps;
}

TEST_F(RoutineTest, AwaitingAChildThatNeverWaitsCarriesOnAtOnce) {
  int steps = 0;
  Routine r = CountTwiceThenOnce(steps);
  // Two awaited children and the parent's own increment give 3 without a single Step.
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(r.IsCompleted());
}

// Only the innermost wait sees the token. This routine and the one awaiting it have no token of
// their own and can end early only through their child.
Routine Middle(Probe& parent, Probe& child, CancellationToken token) {
  Guard guard{&parent.destroyed};
  co_await WaitThen(child, engine::Delay(0.5f, token));
  ++parent.after;
}

Routine Top(Probe& top, Probe& parent, Probe& child, CancellationToken token) {
  Guard guard{&top.destroyed};
  co_await Middle(parent, child, token);
  ++top.after;
}

TEST_F(RoutineTest, AChildThatEndsUnfinishedEndsTheRoutinesAwaitingIt) {
  for (bool cancelledBeforeTheAwait : {false, true}) {
    SCOPED_TRACE(cancelledBeforeTheAwait ? "child ended before the await" : "child ended while awaited");
    CancellationSource source;
    if (cancelledBeforeTheAwait) source.Cancel();
    Probe grandparent;
    Probe parent;
    Probe child;
    Routine r = Top(grandparent, parent, child, source.Token());
    // Three of the delay's 30 frames, so in the second case the cancellation meets a chain that is
    // suspended at all its levels.
    Step(3);
    source.Cancel();
    Step(60);
    EXPECT_EQ(child.after + parent.after + grandparent.after, 0);
    // One destruction per level: the guards of all three frames ran although no routine got past
    // its await.
    EXPECT_EQ(child.destroyed + parent.destroyed + grandparent.destroyed, 3);
    EXPECT_TRUE(r.IsCancelled());
    EXPECT_EQ(Running(), 0u);
  }
}

TEST_F(RoutineTest, ARoutineThatEndsWhileAwaitingAChildEndsTheChildToo) {
  struct Case {
    const char* name;
    void (*end)(RoutineTestOwner& owner, Routine& parent);
  };
  const Case cases[] = {
      {"its owner destroyed", [](RoutineTestOwner& o, Routine&) { engine::Destroy(&o.gameObject()); }},
      {"its owner destroyed at once", [](RoutineTestOwner& o, Routine&) { engine::DestroyImmediate(&o.gameObject()); }},
      {"stopped through its handle", [](RoutineTestOwner&, Routine& parent) { parent.Stop(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoutineTestOwner* owner = MakeOwner();
    Probe parent;
    Probe child;
    Routine handle = owner->AwaitChild(parent, child);
    Step(10);
    c.end(*owner, handle);
    // Ten frames ran before the end and 80 follow, which is past the child's 60-frame delay, so a
    // child left running would have set `after`.
    Step(80);
    EXPECT_EQ(child.after, 0);
    EXPECT_EQ(parent.after, 0);
    EXPECT_EQ(child.destroyed + parent.destroyed, 2);
    EXPECT_TRUE(handle.IsCancelled());
    EXPECT_EQ(Running(), 0u);
  }
}

// ---- Conditions --------------------------------------------------------------------------

TEST_F(RoutineTest, WaitUntilChecksOnceAFrameAndNotAtAllWhenItAlreadyHolds) {
  bool ready = true;
  int checks = 0;
  auto predicate = [&] {
    ++checks;
    return ready;
  };
  Probe atOnce;
  WaitThen(atOnce, engine::WaitUntil(predicate));
  EXPECT_EQ(atOnce.after, 1);
  // The condition is tested before suspending, so one that already holds costs a single check and
  // no frame.
  EXPECT_EQ(checks, 1);

  ready = false;
  Probe later;
  WaitThen(later, engine::WaitUntil(predicate));
  Step(4);
  EXPECT_EQ(later.after, 0);
  // One check for the first wait, one at the start of this one, then one in each of the four
  // frames. The next frame adds the last check, and none follow once the wait is over.
  EXPECT_EQ(checks, 2 + 4);
  ready = true;
  Step(1);
  EXPECT_EQ(later.after, 1);
  Step(3);
  EXPECT_EQ(checks, 2 + 5);
}

// Tied to `owner`, its first parameter.
Routine WaitUntilOf(RoutineTestOwner& /*owner*/, Probe& probe, std::function<bool()> condition,
                    CancellationToken token) {
  // `condition` is a by-value parameter and therefore lives in the coroutine frame, with the inner
  // lambda referring to it there. The frame must not be freed while the condition is running, even
  // if the condition itself ends this routine.
  co_await engine::WaitUntil([&condition] { return condition(); }, token);
  ++probe.after;
}

TEST_F(RoutineTest, AConditionThatEndsItsOwnRoutineIsNotResumedPast) {
  struct Case {
    const char* name;
    void (*sideEffect)(RoutineTestOwner& owner, CancellationSource& source);
  };
  const Case cases[] = {
      {"it cancels the wait's token", [](RoutineTestOwner&, CancellationSource& s) { s.Cancel(); }},
      {"it destroys the routine's owner",
       [](RoutineTestOwner& o, CancellationSource&) { engine::Destroy(&o.gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoutineTestOwner* owner = MakeOwner();
    CancellationSource source;
    bool armed = false;
    Probe probe;
    Routine r = WaitUntilOf(
        *owner, probe,
        [&] {
          // Stays false for the check at the start and for the first two frames, so the side
          // effect happens during a scheduler pass and not inside the call that starts the
          // routine.
          if (!armed) return false;
          c.sideEffect(*owner, source);
          // Reporting success right after ending the routine creates the conflict under test: the
          // ending must outweigh the true result.
          return true;
        },
        source.Token());
    Step(2);
    armed = true;
    Step(3);
    EXPECT_EQ(probe.after, 0);
    EXPECT_TRUE(r.IsCancelled());
  }
}

TEST_F(RoutineTest, WaitUntilCancelledCarriesOnOnceTheWatchedSourceIsCancelled) {
  // The payout pattern: a tween cancels a source to say "done"; the routine goes on.
  CancellationSource grown;
  Probe probe;
  // The token is what is waited for here, not a way to abort: its cancellation resumes the routine
  // instead of ending it.
  WaitThen(probe, engine::WaitUntilCancelled(grown.Token()));
  Step(3);
  EXPECT_EQ(probe.after, 0);
  grown.Cancel();
  Step(1);
  EXPECT_EQ(probe.after, 1);

  Probe already;
  WaitThen(already, engine::WaitUntilCancelled(grown.Token()));
  // A source cancelled earlier satisfies the wait at once, so no Step is needed.
  EXPECT_EQ(already.after, 1);
}

// ---- Routines changing routines ----------------------------------------------------------

TEST_F(RoutineTest, AResumedRoutineMayStartAndStopOthersSafely) {
  Probe starter;
  Probe started;
  Probe stopped;
  Routine victim;
  // The handle is passed by reference and read only after the first frame, so the routine sees the
  // victim assigned to it after this routine was started.
  auto run = [](Probe& self, Probe& s, Routine& v) -> Routine {
    co_await engine::NextFrame();
    v.Stop();
    WaitThen(s, engine::NextFrame());
    ++self.after;
  };
  run(starter, started, victim);
  victim = WaitThen(stopped, engine::NextFrame());  // later in the table than `run`
  Step(1);
  EXPECT_EQ(starter.after, 1);
  EXPECT_EQ(stopped.after, 0);
  EXPECT_EQ(stopped.destroyed, 1);
  EXPECT_EQ(started.after, 0);  // started during this frame's pass: waits for the next frame
  Step(1);
  EXPECT_EQ(started.after, 1);
}

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
  Routine self;
  int reached = 0;
  auto run = [](Routine& me, int& count) -> Routine {
    co_await engine::NextFrame();
    // Stopping a routine from inside must not destroy the frame it is executing in. The code runs
    // on, so the first increment happens, and the routine ends at the next co_await before the
    // second.
    me.Stop();
    ++count;
    co_await engine::NextFrame();
    ++count;
  };
  // The routine runs to its first wait before this assignment takes place. It reads its own handle
  // only in the next frame, when the handle is set.
  self = run(self, reached);
  Step(5);
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(self.IsCancelled());
  EXPECT_EQ(Running(), 0u);
}

// Throws only after a wait, so the exception arises during a scheduler pass, where no caller of
// the routine is on the stack to catch it.
Routine FailAfterAFrame() {
  co_await engine::NextFrame();
  throw std::runtime_error("broken data");
}

Routine AwaitFailing(Probe& probe) {
  co_await FailAfterAFrame();
  ++probe.after;
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEndsTheRoutineAwaitingIt) {
  engine::LogCapture log;
  Probe parent;
  Routine r = AwaitFailing(parent);
  // The exception must not leave Step. It ends up in the log with its message, and the awaiting
  // routine ends as cancelled without running its remaining code.
  Step(3);
  EXPECT_EQ(parent.after, 0);
  EXPECT_TRUE(r.IsCancelled());
  EXPECT_TRUE(log.Contains("[Routine] "));
  EXPECT_TRUE(log.Contains("broken data"));
}

// ---- Frames and the engine ---------------------------------------------------------------

TEST(RoutineEngineTest, FramesOfWaitingRoutinesAreFreedWhenTheEngineGoesAway) {
  // Probes and handle are declared outside the engine's block because frame destructors write to
  // the probes while the engine is torn down, and the handle is queried afterwards.
  Probe waiting;
  Probe chainTop;
  Probe chainChild;
  Routine handle;
  {
    engine::Engine local;
    WaitThen(waiting, engine::Delay(100.0f));
    auto owner = local.GetScene().CreateObject("owner")->AddComponent<RoutineTestOwner>();
    owner->AwaitChild(chainTop, chainChild);
    handle = WaitThen(waiting, engine::NextFrame());
    local.Step(0.1f);
    EXPECT_EQ(waiting.after, 1);
    handle = WaitThen(waiting, engine::NextFrame());
  }
  // One of the three frames was freed when its routine finished in the step; the other two were
  // still suspended and are freed together with the engine.
  EXPECT_EQ(waiting.destroyed, 3);
  EXPECT_EQ(chainTop.destroyed + chainChild.destroyed, 2);
  // A handle can still be asked after its engine is gone, and a routine cut off that way counts as
  // cancelled.
  EXPECT_TRUE(handle.IsCancelled());
}

TEST_F(RoutineTest, HandlesReportWhatBecameOfTheirRoutine) {
  // A handle without a routine answers no to every state, and stopping it does nothing.
  Routine none;
  EXPECT_FALSE(none.IsRunning());
  EXPECT_FALSE(none.IsCompleted());
  EXPECT_FALSE(none.IsCancelled());
  none.Stop();

  Probe probe;
  Routine first = WaitThen(probe, engine::NextFrame());
  Routine moved = std::move(first);
  // Moving transfers the routine and leaves the source handle empty, so only one of the two
  // handles reports it as running.
  EXPECT_FALSE(first.IsRunning());
  EXPECT_TRUE(moved.IsRunning());
  moved.Stop();
  EXPECT_TRUE(moved.IsCancelled());
  EXPECT_EQ(probe.destroyed, 0);  // frames are destroyed at the scheduler's next pass
  Step(1);
  EXPECT_EQ(probe.destroyed, 1);
  EXPECT_EQ(probe.after, 0);
}

}  // namespace
