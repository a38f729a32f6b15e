// Particle systems: how long a play lasts, what happens at its end, emission and motion.
#include "platform/render/ParticleSystem.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderWorld.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::GameObject;
using engine::ParticleStopAction;
using engine::ParticleSystem;
using engine::Vec3;

// An eighth of a second is exact in binary, so eight steps add up to exactly 1 s and checks right
// at a boundary do not hang on rounding.
constexpr float kDt = 0.125f;

class ParticleSystemTest : public testing_support::EngineTest {
 protected:
  // A one-second burst of five half-second particles, playing as soon as it is made.
  ParticleSystem& Burst(ParticleStopAction stopAction = ParticleStopAction::NONE) {
    GameObject* object = scene().CreateObject("Effect");
    // The object stays inactive while the fields are set, so the play that starts on activation
    // already has these settings.
    object->SetActive(false);
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->main.duration = 1.0f;
    ps->main.startLifetime = 0.5f;
    ps->main.stopAction = stopAction;
    ps->emission.burstCount = 5;
    object->SetActive(true);
    return *ps;
  }
};

TEST_F(ParticleSystemTest, APlayEndsAfterItsDurationAndTheStopActionRuns) {
  struct Case {
    ParticleStopAction action;
    bool activeAfter;
    bool aliveAfter;
  };
  const Case cases[] = {
      {ParticleStopAction::NONE, true, true},
      {ParticleStopAction::DISABLE, false, true},
      {ParticleStopAction::DESTROY, false, false},
  };
  for (const Case& c : cases) {
    std::string_view name = engine::EnumName(c.action);
    ParticleSystem& ps = Burst(c.action);
    // The DESTROY case removes the object during a step. The Ref then tests false, while `ps` is a
    // plain reference that must not be touched any more; that is why later uses of it sit inside
    // the `if`.
    engine::Ref<GameObject> object = &ps.gameObject();
    EXPECT_TRUE(ps.IsPlaying()) << name;
    Step(1, kDt);
    EXPECT_EQ(ps.ParticleCount(), 5u) << name;
    // Born in the first step at 0.125 s with half a second to live, the burst is gone by 0.625 s,
    // well before the duration of 1 s is up.
    Step(6, kDt);  // 0.875 s: the particles are gone, the play is not over
    EXPECT_EQ(ps.ParticleCount(), 0u) << name;
    EXPECT_TRUE(ps.IsPlaying()) << name;
    EXPECT_TRUE(object->GetActiveSelf()) << name;
    Step(1, kDt);  // 1 s
    ASSERT_EQ(static_cast<bool>(object), c.aliveAfter) << name;
    if (object) {
      EXPECT_FALSE(ps.IsPlaying()) << name;
      EXPECT_EQ(object->GetActiveSelf(), c.activeAfter) << name;
      // Objects that outlive their case are removed here, so the next case does not step them
      // along with its own.
      engine::DestroyImmediate(object.Get());
    }
  }
}

TEST_F(ParticleSystemTest, APlayLastsUntilItsLastParticleHasGone) {
  ParticleSystem& ps = Burst(ParticleStopAction::DISABLE);
  // The play has already begun, but the burst comes with the first step, so particles still pick
  // up this longer lifetime.
  ps.main.startLifetime = 2.0f;
  Step(8, kDt);
  // Emission and play end separately: at 1 s the duration is over and nothing more is emitted, yet
  // the live particles keep the play going and hold back the stop action.
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_TRUE(ps.IsPlaying());
  Step(8, kDt);  // born at 0.125 s, the particles die at 2.125 s
  EXPECT_TRUE(ps.IsPlaying());
  // The seventeenth step reaches 2.125 s, when the last particles die, and only then is the object
  // disabled.
  Step(1, kDt);
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_FALSE(ps.gameObject().GetActiveSelf());
}

TEST_F(ParticleSystemTest, ReactivatingAFinishedEffectPlaysItAgain) {
  ParticleSystem& ps = Burst(ParticleStopAction::DISABLE);
  Step(8, kDt);
  ASSERT_FALSE(ps.gameObject().GetActiveSelf());
  // A disabled effect leaves the render world's list, and reactivating it must enter it once, not
  // twice.
  EXPECT_EQ(engine::RenderWorld::Current().ParticleSystems().size(), 0u);
  ps.gameObject().SetActive(true);
  EXPECT_TRUE(ps.IsPlaying());
  EXPECT_EQ(engine::RenderWorld::Current().ParticleSystems().size(), 1u);
  // A new burst of five shows that the play starts over from zero; had it kept its old time, the
  // burst would already lie behind it.
  Step(1, kDt);
  EXPECT_EQ(ps.ParticleCount(), 5u);
}

TEST_F(ParticleSystemTest, LoopingBurstsEveryLoopUntilStoppedThenPlaysOut) {
  ParticleSystem& ps = Burst(ParticleStopAction::DISABLE);
  ps.main.loop = true;
  ps.main.duration = 0.5f;
  ps.main.startLifetime = 0.75f;
  Step(1, kDt);
  EXPECT_EQ(ps.ParticleCount(), 5u);
  Step(4, kDt);  // 0.625 s: the second loop's burst has come
  // The first burst, born at 0.125 s, lives until 0.875 s, so both bursts are alive at 0.625 s: 5
  // + 5.
  EXPECT_EQ(ps.ParticleCount(), 10u);
  Step(16, kDt);
  EXPECT_TRUE(ps.IsPlaying());
  ps.Stop();
  EXPECT_TRUE(ps.IsPlaying()) << "live particles play out";
  EXPECT_FALSE(ps.IsEmitting());
  // Six steps make 0.75 s, one full lifetime, so even particles born in the last step before Stop
  // have died by now.
  Step(6, kDt);
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_FALSE(ps.gameObject().GetActiveSelf());
}

TEST_F(ParticleSystemTest, StoppingAndClearingAnIdleSystemRunsNoStopAction) {
  ParticleSystem& ps = Burst(ParticleStopAction::DISABLE);
  ps.main.loop = true;
  Step(1, kDt);
  ps.Clear();
  EXPECT_EQ(ps.ParticleCount(), 0u);
  EXPECT_TRUE(ps.IsPlaying()) << "clearing a play that still emits does not end it";
  // No step follows: with no particles left, Stop ends the play at once and runs the stop action
  // within the call.
  ps.Stop();
  EXPECT_FALSE(ps.gameObject().GetActiveSelf()) << "stopped with nothing left: ended";
  // This has to be off before the object is reactivated, otherwise the play would start again and
  // the system would not be idle for the calls below.
  ps.main.playOnAwake = false;
  ps.gameObject().SetActive(true);
  ASSERT_FALSE(ps.IsPlaying());
  ps.Stop();
  ps.Clear();
  // The DISABLE action belongs to the end of a play, so an object whose system was not playing
  // stays active.
  EXPECT_TRUE(ps.gameObject().GetActiveSelf());
}

TEST_F(ParticleSystemTest, EmissionRespectsTheDelayTheRateAndTheLimit) {
  ParticleSystem& ps = Burst();
  ps.Clear();
  ps.main.duration = 5.0f;
  ps.main.startDelay = 0.25f;
  // Five seconds outlast all the steps below, so no particle dies and the counts can only grow.
  ps.main.startLifetime = 5.0f;
  ps.main.maxParticles = 12;
  ps.emission.burstCount = 3;
  ps.emission.rateOverTime = 8.0f;
  ps.Play();
  // The delay of 0.25 s is two steps long, so the first step falls inside it and the second
  // reaches its end.
  Step(1, kDt);
  EXPECT_EQ(ps.ParticleCount(), 0u) << "nothing during the delay";
  Step(1, kDt);
  EXPECT_EQ(ps.ParticleCount(), 3u) << "the burst when the delay is over";
  // Four steps at 8 particles a second give 4 x 0.125 x 8 = 4, on top of the burst of 3.
  Step(4, kDt);  // 0.5 s of the play: four more from the rate
  EXPECT_EQ(ps.ParticleCount(), 7u);
  // Another second would add 8 and bring the count to 15, so the limit of 12 is what stops it.
  Step(8, kDt);
  EXPECT_EQ(ps.ParticleCount(), 12u) << "capped at maxParticles";
}

TEST_F(ParticleSystemTest, ParticlesMoveInTheirSimulationSpace) {
  ParticleSystem& ps = Burst();
  ps.Clear();
  ps.main.startSpeed = 4.0f;
  ps.main.startLifetime = 5.0f;
  ps.shape.angle = 0.0f;  // straight up
  ps.emission.burstCount = 1;
  ps.transform().SetPosition({10, 0, 0});
  ps.Play();
  // The step in which a particle is born does not move it. The two steps after that carry it 2 x
  // 0.125 x 4 = 1 unit up.
  Step(1, kDt);
  Step(2, kDt);
  ASSERT_EQ(ps.ParticleCount(), 1u);
  // Local space: relative to the object, carried to world by its matrix.
  EXPECT_TRUE(engine::Approximately(ps.Particles()[0].position, {0, 1, 0}));
  EXPECT_TRUE(engine::Approximately(ps.SimulationToWorld().MultiplyPoint3x4(ps.Particles()[0].position), {10, 1, 0}));

  // Positions are kept in the simulation space, so the old local particle is dropped before the
  // space changes.
  ps.Clear();
  ps.main.simulationSpace = engine::ParticleSpace::WORLD;
  ps.main.gravityModifier = 1.0f;
  ps.Play();
  Step(1, kDt);
  // The object moves only after the birth at x = 10; a particle in local space would be carried
  // along to -50.
  ps.transform().SetPosition({-50, 0, 0});
  Step(1, kDt);
  ASSERT_EQ(ps.ParticleCount(), 1u);
  const ParticleSystem::Particle& p = ps.Particles()[0];
  EXPECT_NEAR(p.position.x, 10.0f, 1e-4f) << "world particles stay where they were born";
  // Gravity has acted for one step only, the one after the birth: 4 - 9.81 x 0.125 = 2.77 or so.
  EXPECT_NEAR(p.velocity.y, 4.0f - 9.81f * kDt, 1e-4f);
}

// A ring: on the edge of a 90° cone every particle leaves flat around the system's up axis,
// at full speed; without `edge` the directions fill the cone.
TEST_F(ParticleSystemTest, EdgeEmissionSpreadsARingAroundTheUpAxis) {
  ParticleSystem& ps = Burst();
  ps.Clear();
  // The limit has to hold the whole burst, or the ring would lose particles.
  ps.main.maxParticles = 24;
  ps.emission.burstCount = 24;
  ps.shape.angle = 90.0f;
  ps.shape.edge = true;
  ps.transform().SetEulerAngles({90, 0, 0});  // up turned to face forward
  ps.Play();
  Step(1, kDt);
  ASSERT_EQ(ps.ParticleCount(), 24u);
  float spreadX = 0.0f;
  for (const ParticleSystem::Particle& p : ps.Particles()) {
    // Velocities are kept in local space here, so they are turned to world space before being
    // compared with the tilted axis. With up pointing along z, a flat ring has no z part.
    Vec3 v = ps.transform().TransformDirection(p.velocity);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f) << "flat across the turned up axis";
    EXPECT_NEAR(engine::Length(v), ps.main.startSpeed, 1e-3f);
    // The widest sideways speed tells a ring from particles that all leave along one line up or
    // down, which would also be flat.
    spreadX = std::max(spreadX, std::abs(v.x));
  }
  EXPECT_GT(spreadX, 0.5f * ps.main.startSpeed) << "all the way round";

  ps.Clear();
  ps.shape.edge = false;
  ps.transform().SetEulerAngles({0, 0, 0});
  ps.Play();
  Step(1, kDt);
  // On the edge of a 90° cone the upward speed would be about zero. More than half the start speed
  // means that some particle left within 60° of the up axis, since cos 60° = 0.5.
  float highest = 0.0f;
  for (const ParticleSystem::Particle& p : ps.Particles()) highest = std::max(highest, p.velocity.y);
  EXPECT_GT(highest, 0.5f * ps.main.startSpeed) << "inside the cone, not only on its edge";
}

}  // namespace
