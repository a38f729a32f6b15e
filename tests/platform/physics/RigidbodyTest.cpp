// Rigid bodies: falling under gravity onto the ground plane, forces and impulses, drag, the
// kinematic switch and frozen time.
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vec3;

constexpr float kDt = 1.0f / 60.0f;

class RigidbodyTest : public testing_support::EngineTest {
 protected:
  Rigidbody* Body(Vec3 position) {
    GameObject* o = scene().CreateObject("Body");
    o->transform().SetPosition(position);
    return o->AddComponent<Rigidbody>();
  }
  static Vec3 PositionOf(const Rigidbody* body) { return body->transform().GetPosition(); }
  engine::Physics& physics() { return engine::Physics::Current(); }
};

TEST_F(RigidbodyTest, AFallingBodyFollowsGravityStepByStep) {
  Rigidbody* body = Body({0, 100, 0});
  Step(10, kDt);
  // Velocity first, then position: after n steps y = y0 + g dt² n (n + 1) / 2.
  float g = physics().GetGravity().y;
  EXPECT_NEAR(body->GetVelocity().y, g * kDt * 10, 1e-4f);
  EXPECT_NEAR(PositionOf(body).y, 100 + g * kDt * kDt * 55, 1e-4f);
  EXPECT_FALSE(body->IsGrounded());
}

TEST_F(RigidbodyTest, ABodyLandsOnTheGroundPlaneByItsLowestSolidVolume) {
  struct Case {
    const char* name;
    void (*addVolume)(GameObject& o);
    float restingHeight;
  };
  const Case cases[] = {
      {"no volume: its position", [](GameObject&) {}, 0.0f},
      {"a box 2 high",
       [](GameObject& o) {
         o.AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
       },
       1.0f},
      {"a ball of radius 0.5 raised by 1",
       [](GameObject& o) {
         auto* s = o.AddComponent<engine::SphereCollider>();
         s->SetCenter({0, 1, 0});
       },
       -0.5f},
      {"a trigger box does not stand on the ground",
       [](GameObject& o) {
         auto* b = o.AddComponent<engine::BoxCollider>();
         b->SetSize({2, 2, 2});
         b->SetTrigger(true);
       },
       0.0f},
      {"a box turned 45° about z stands on its edge",
       [](GameObject& o) {
         o.AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
         o.transform().SetEulerAngles({0, 0, 45});
       },
       std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody* body = Body({0, 5, 0});
    c.addVolume(body->gameObject());
    Step(300, kDt);
    EXPECT_NEAR(PositionOf(body).y, c.restingHeight, 1e-4f);
    EXPECT_EQ(body->GetVelocity().y, 0.0f);
    EXPECT_TRUE(body->IsGrounded());
    engine::DestroyImmediate(&body->gameObject());
  }
}

TEST_F(RigidbodyTest, ABodyBelowTheGroundIsNotLiftedOntoIt) {
  // The runner in a split area: no gravity, put on the lower ground by code every frame.
  Rigidbody* runner = Body({0, -10, 0});
  runner->SetUseGravity(false);
  for (int i = 0; i < 10; ++i) {
    Step(1, kDt);
    EXPECT_EQ(PositionOf(runner).y, -10.0f);
    runner->transform().SetPosition({0, -10, static_cast<float>(i)});
  }
  EXPECT_FALSE(runner->IsGrounded());
  // Back up at street level it rests on the ground again.
  runner->transform().SetPosition({0, 0, 0});
  runner->SetVelocity({0, -1, 0});
  Step(1, kDt);
  EXPECT_EQ(PositionOf(runner).y, 0.0f);
  EXPECT_TRUE(runner->IsGrounded());

  // A body dropped into a pit falls on.
  Rigidbody* dropped = Body({0, -1, 0});
  Step(10, kDt);
  EXPECT_LT(PositionOf(dropped).y, -1.0f);
  EXPECT_LT(dropped->GetVelocity().y, 0.0f);
}

TEST_F(RigidbodyTest, EachForceModeChangesTheVelocityByItsOwnMeasure) {
  struct Case {
    ForceMode mode;
    Vec3 velocityAtOnce;
    Vec3 velocityAfterAStep;
  };
  // A body of mass 2, no gravity, given (0, 0, 10) before a step of 0.5 s.
  const Case cases[] = {
      {ForceMode::FORCE, {0, 0, 0}, {0, 0, 2.5f}},
      {ForceMode::ACCELERATION, {0, 0, 0}, {0, 0, 5}},
      {ForceMode::IMPULSE, {0, 0, 5}, {0, 0, 5}},
      {ForceMode::VELOCITY_CHANGE, {0, 0, 10}, {0, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody* body = Body({0, 50, 0});
    body->SetMass(2);
    body->SetUseGravity(false);
    body->AddForce({0, 0, 10}, c.mode);
    EXPECT_EQ(body->GetVelocity(), c.velocityAtOnce);
    Step(1, 0.5f);
    EXPECT_TRUE(engine::Approximately(body->GetVelocity(), c.velocityAfterAStep));
    EXPECT_NEAR(PositionOf(body).z, c.velocityAfterAStep.z * 0.5f, 1e-4f);
    // A force lasts one step only.
    Step(1, 0.5f);
    EXPECT_TRUE(engine::Approximately(body->GetVelocity(), c.velocityAfterAStep));
    engine::DestroyImmediate(&body->gameObject());
  }
}

TEST_F(RigidbodyTest, AKinematicBodyIsLeftToItsTransformUntilSwitchedBack) {
  Rigidbody* body = Body({0, 10, 0});
  body->SetKinematic(true);
  body->AddForce({0, 0, 10}, ForceMode::IMPULSE);
  EXPECT_EQ(body->GetVelocity(), Vec3::Zero());
  Step(30, kDt);
  EXPECT_EQ(PositionOf(body), (Vec3{0, 10, 0}));
  // Moved by hand (a tween, the path root): it stays where it is put.
  body->transform().SetPosition({3, 20, 0});
  Step(5, kDt);
  EXPECT_EQ(PositionOf(body), (Vec3{3, 20, 0}));
  // Switched back, it starts falling from rest.
  body->SetKinematic(false);
  body->AddForce({0, 0, 10}, ForceMode::IMPULSE);
  EXPECT_EQ(body->GetVelocity(), (Vec3{0, 0, 10}));
  Step(1, kDt);
  EXPECT_LT(PositionOf(body).y, 20.0f);
  EXPECT_GT(PositionOf(body).z, 0.0f);
  // Kinematic again: stopped on the spot, and it stays stopped when released.
  body->SetKinematic(true);
  Vec3 held = PositionOf(body);
  Step(5, kDt);
  EXPECT_EQ(PositionOf(body), held);
  body->SetKinematic(false);
  EXPECT_EQ(body->GetVelocity(), Vec3::Zero());
}

TEST_F(RigidbodyTest, FrozenTimeHoldsBodiesStill) {
  Rigidbody* body = Body({0, 10, 0});
  body->AddForce({5, 0, 0}, ForceMode::VELOCITY_CHANGE);
  engine.GetClock().SetTimeScale(0);
  Step(10, kDt);
  EXPECT_EQ(PositionOf(body), (Vec3{0, 10, 0}));
  EXPECT_EQ(body->GetVelocity(), (Vec3{5, 0, 0}));
}

TEST_F(RigidbodyTest, DragAndGroundFrictionSlowABody) {
  Rigidbody* flying = Body({0, 50, 0});
  flying->SetUseGravity(false);
  flying->SetDrag(2);
  flying->SetVelocity({0, 0, 10});
  Step(1, 0.25f);
  EXPECT_NEAR(flying->GetVelocity().z, 10 / 1.5f, 1e-4f);

  // On the ground a sliding body loses 0.6 × 9.81 units/s every second, then stops.
  Rigidbody* sliding = Body({0, 0, 0});
  sliding->SetVelocity({5.886f, 0, 0});
  Step(30, kDt);
  EXPECT_NEAR(sliding->GetVelocity().x, 5.886f * 0.5f, 1e-3f);
  Step(60, kDt);
  EXPECT_EQ(sliding->GetVelocity().x, 0.0f);
  // Travelled v² / (2 a) = 2.943 m, give or take a step's worth.
  EXPECT_NEAR(PositionOf(sliding).x, 2.943f, 0.06f);
}

TEST_F(RigidbodyTest, ABodyOnAChildObjectMovesInWorldSpace) {
  GameObject* parent = scene().CreateObject("Parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = scene().CreateObject("Child", &parent->transform());
  child->transform().SetPosition({10, 5, 0});
  auto* body = child->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetVelocity({0, 0, 4});
  Step(1, 0.5f);
  EXPECT_TRUE(engine::Approximately(PositionOf(body), {10, 5, 2}, 1e-4f));
}

}  // namespace
