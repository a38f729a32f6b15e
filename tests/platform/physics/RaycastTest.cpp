// Ray casts: the nearest volume along the ray, layer masks, the distance limit, triggers, and
// volumes as they are at the call.
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using engine::GameObject;
using engine::LayerMask;
using engine::Physics;
using engine::RaycastHit;
using engine::TriggerQuery;
using engine::Vec3;

constexpr int kGroundLayer = 8;

class RaycastTest : public testing_support::EngineTest {
 protected:
  // Ground (layer 8): the top face at y = 0. Along +z from (0, 5, 0): a trigger zone from
  // z = 8, a wall from z = 19.5, a ball from z = 38. Off to the side, a box turned 45°.
  RaycastTest() {
    // The box is 1 thick and centred at y = -0.5, which puts its top face at 0.
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200}, kGroundLayer);
    Box("Zone", {0, 5, 10}, {4, 4, 4})->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    // Centred at z = 20 and 1 thick, so it spans 19.5 to 20.5. The ball behind it, with radius 2
    // around z = 40, spans 38 to 42.
    Box("Wall", {0, 5, 20}, {10, 10, 1});
    GameObject* ball = scene().CreateObject("Ball");
    ball->transform().SetPosition({0, 5, 40});
    ball->AddComponent<engine::SphereCollider>()->SetRadius(2);
    turned = Box("Turned", {40, 5, 0}, {2, 2, 2});
    turned->transform().SetEulerAngles({0, 45, 0});
    // Each test starts from a world that has been stepped with all volumes in place, so a later
    // change is a change since the last step.
    Step();
  }

  // The size goes to the collider and the transform keeps its scale, so the numbers passed in are
  // world lengths.
  GameObject* Box(const std::string& name, Vec3 position, Vec3 size, int layer = 0) {
    GameObject* o = scene().CreateObject(name);
    o->transform().SetPosition(position);
    o->SetLayer(layer);
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
    return o;
  }

  GameObject* turned = nullptr;
};

TEST_F(RaycastTest, TheNearestVolumeInTheMaskAndWithinReachIsHit) {
  struct Case {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    // In world units, whatever the length of the direction: with (0, 0, 7) the wall is still 19.5
    // away.
    float maxDistance;
    LayerMask mask;
    TriggerQuery triggers;
    std::optional<std::string> expected;  // none: no hit
    // Read only when a hit is expected, as is the normal; the cases without a hit fill both with
    // zeros.
    float distance;
    Vec3 normal;
  };
  const LayerMask all = LayerMask::All();
  const LayerMask ground = LayerMask::Of({kGroundLayer});
  const TriggerQuery skip = TriggerQuery::IGNORE;
  // From inside the wall at z = 20 the wall itself is not hit, and the ball is 38 - 20 = 18 away.
  // From z = 60 looking back, the ball's far side at 42 is also 18 away, with its normal towards
  // +z. A reach of exactly 19.5 still counts as a hit on the wall, and a zero direction hits
  // nothing.
  const Case cases[] = {
      {"the wall before the ball, the zone skipped", {0, 5, 0}, {0, 0, 1}, 100, all, skip, "Wall", 19.5f, {0, 0, -1}},
      {"a direction of any length", {0, 5, 0}, {0, 0, 7}, 100, all, skip, "Wall", 19.5f, {0, 0, -1}},
      {"the zone when triggers are asked for",
       {0, 5, 0},
       {0, 0, 1},
       100,
       all,
       TriggerQuery::HIT,
       "Zone",
       8,
       {0, 0, -1}},
      {"reach short of the wall", {0, 5, 0}, {0, 0, 1}, 19.4f, all, skip, std::nullopt, 0, {}},
      {"reach exactly to the wall", {0, 5, 0}, {0, 0, 1}, 19.5f, all, skip, "Wall", 19.5f, {0, 0, -1}},
      {"the wall's layer left out", {0, 5, 0}, {0, 0, 1}, 100, ground, skip, std::nullopt, 0, {}},
      {"from behind, the ball first", {0, 5, 60}, {0, 0, -1}, 100, all, skip, "Ball", 18, {0, 0, 1}},
      {"starting inside the wall", {0, 5, 20}, {0, 0, 1}, 100, all, skip, "Ball", 18, {0, 0, -1}},
      {"down onto the ground", {3, 30, 4}, {0, -1, 0}, 100, ground, skip, "Ground", 30, {0, 1, 0}},
      {"down, the ground out of reach", {3, 30, 4}, {0, -1, 0}, 29, ground, skip, std::nullopt, 0, {}},
      {"up, away from everything", {0, 1, 0}, {0, 1, 0}, 1000, all, skip, std::nullopt, 0, {}},
      {"no direction", {0, 5, 0}, {0, 0, 0}, 100, all, skip, std::nullopt, 0, {}},
      {"an empty mask", {0, 5, 0}, {0, 0, 1}, 100, LayerMask::None(), skip, std::nullopt, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, so an earlier hit cannot hide that a miss has to leave the collider
    // empty.
    RaycastHit hit;
    bool found = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit, c.triggers);
    ASSERT_EQ(found, c.expected.has_value());
    if (!found) {
      EXPECT_FALSE(hit.collider);
      continue;
    }
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.collider->gameObject().GetName(), *c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_TRUE(engine::Approximately(hit.normal, c.normal))
        << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
    // The point must agree with the distance, measured along the direction brought to length 1.
    EXPECT_TRUE(engine::Approximately(hit.point, c.origin + engine::Normalize(c.direction) * c.distance, 1e-3f));
  }
}

TEST_F(RaycastTest, ATurnedBoxIsHitOnItsTurnedFace) {
  // The box's local x axis in world space, which is the outward normal of one turned face.
  Vec3 face = turned->transform().Right();
  Vec3 center = turned->transform().GetPosition();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(center + face * 10, -face, 100, LayerMask::All(), hit));
  EXPECT_EQ(hit.collider->gameObject().GetName(), "Turned");
  // The ray starts 10 from the centre and the face is half the size of 2 away from it: 10 - 1 = 9.
  EXPECT_NEAR(hit.distance, 9, 1e-4f);
  EXPECT_TRUE(engine::Approximately(hit.normal, face));
  // A world-axis ray near the turned corner: the box's world-axis bounds begin at x = 38.59, but
  // on the line z = 1.2 the box itself only spans x = 39.79 to 40.21.
  ASSERT_TRUE(Physics::Raycast({0, 5, 1.2f}, {1, 0, 0}, 100, LayerMask::All(), hit));
  // Seen from above, the corner at x = 40 reaches z = 1.414. On the line z = 1.2 the box extends
  // 1.414 - 1.2 = 0.214 to each side of x = 40, so the hit is at 39.786. A test against the
  // world-axis bounds would give 38.59.
  EXPECT_NEAR(hit.distance, 40.0f - (std::sqrt(2.0f) - 1.2f), 1e-3f);
}

TEST_F(RaycastTest, RaysSeeVolumesAsTheyAreAtTheCall) {
  GameObject* wall = scene().FindRoot("Wall");
  RaycastHit hit;
  // Moved since the last step.
  wall->transform().SetPosition({0, 5, 30});
  // No step runs in between, so the ray itself has to take up the new place: 30 - 0.5 = 29.5. The
  // call names no trigger choice, and the zone at z = 8 is passed over by default.
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, 0, 1}, 100, LayerMask::All(), hit));
  EXPECT_NEAR(hit.distance, 29.5f, 1e-4f);
  // Switched off, then its object deactivated: not there.
  wall->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, 0, 1}, 100, LayerMask::All(), hit));
  EXPECT_EQ(hit.collider->gameObject().GetName(), "Ball");
  // Switched on again so that only the inactive object can hide the wall in the next cast.
  wall->GetComponent<engine::BoxCollider>()->SetEnabled(true);
  wall->SetActive(false);
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, 0, 1}, 100, LayerMask::All(), hit));
  EXPECT_EQ(hit.collider->gameObject().GetName(), "Ball");
  // Destroyed.
  engine::DestroyImmediate(scene().FindRoot("Ball"));
  // The wall is still inactive and the ball is gone, which leaves only the trigger zone on this
  // line, and that does not count.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 1}, 100, LayerMask::All(), hit));
}

}  // namespace
