// Obstacles' spin and slide, the climb layout, the texture tiling that follows the scale, and the
// trigger relay.
#include "game/street/ClimbResize.h"
#include "game/street/KeepTiling.h"
#include "game/street/StreetObstacle.h"
#include "game/street/TriggerEvent.h"
#include "game/support/GameTest.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec3;

// Checks what dresses a street: obstacles that spin and slide, a climb made of repeated pieces,
// texture tiling that follows the scale, and a relay for trigger contacts. Cube and Mover build
// objects from plain parts and set the fields the components read. The tests then either step time
// or call the layout methods directly. The spin tests begin with a frame of 0.01 s, which counts
// towards the expected angle.
class StreetDressingTest : public game_testing::GameTest {
 protected:
  engine::MeshRenderer* Cube(const char* name, Vec3 scale, engine::Transform* parent = nullptr) {
    engine::GameObject* object = scene().CreateObject(name, parent);
    // The scale is local, so a cube made under a scaled parent has its size multiplied by the
    // parent's.
    object->transform().SetLocalScale(scale);
    object->AddComponent<engine::MeshFilter>()->SetMeshPath("Primitives/Cube");
    return object->AddComponent<engine::MeshRenderer>();
  }
  // A moving obstacle: a part `partWidth` wide on a lane 30 wide.
  game::StreetObstacle* Mover(float partWidth, float pingpong, float delay) {
    engine::GameObject* object = scene().CreateObject("Obstacle");
    auto* obstacle = object->AddComponent<game::StreetObstacle>();
    obstacle->obsType = game::ObstacleType::MOVE;
    // The lane is made before the part because the part hangs under it.
    obstacle->moveAreaRender = Cube("Lane", {30, 1, 10}, &object->transform());
    obstacle->moveObjRender = Cube("Part", {partWidth, 4, 4}, &obstacle->moveAreaRender->transform());
    obstacle->movePingpongTime = pingpong;
    obstacle->moveStartDelay = delay;
    return obstacle;
  }
  // Measured in lane widths from the lane's middle, so the lane's edges are at -0.5 and 0.5.
  float PartX(const game::StreetObstacle& o) { return o.moveObjRender->transform().GetLocalPosition().x; }
};

TEST_F(StreetDressingTest, AMovingObstacleSlidesEdgeToEdgeAfterItsDelayAndSpinsOnceASecond) {
  // The part's local units are the lane's: a part 6 wide under a lane scaled 30 is 0.2 wide there.
  game::StreetObstacle* o = Mover(6.0f / 30.0f, 2.0f, 0.5f);
  // Raised off its lane by the designer: it slides across only and stays up.
  o->moveObjRender->transform().SetLocalPosition({0, 0.15f, 0.1f});
  EXPECT_NEAR(o->GetLaneWidth(), 1.0f, 1e-4f);
  EXPECT_NEAR(o->GetPartWidth(), 0.2f, 1e-4f);
  // The part's centre can go (1 - 0.2) / 2 = 0.4 to either side before its edge meets the lane's.
  Step(1, 0.01f);
  EXPECT_NEAR(PartX(*o), -0.4f, 1e-4f) << "its left edge on the lane's";
  // The clock now stands at 0.5 s, just at the end of the delay, so the slide has covered no
  // distance yet.
  Step(1, 0.49f);
  EXPECT_NEAR(PartX(*o), -0.4f, 1e-4f) << "still waiting out the delay";
  // One second is half of the 2 s ping-pong, a full crossing from -0.4 to 0.4.
  Step(10, 0.1f);
  EXPECT_NEAR(PartX(*o), 0.4f, 1e-3f) << "at the right edge half a ping-pong later";
  Step(10, 0.1f);
  EXPECT_NEAR(PartX(*o), -0.4f, 1e-3f) << "and straight back, with no second delay";
  // The slide writes x alone; y and z keep the values set at the start.
  EXPECT_TRUE(engine::Approximately(o->moveObjRender->transform().GetLocalPosition(), {-0.4f, 0.15f, 0.1f}, 1e-3f));
}

TEST_F(StreetDressingTest, APartAsWideAsItsLaneStaysPutButStillSpins) {
  // The part fills its lane, so the travel is (1 - 1) / 2 = 0.
  game::StreetObstacle* o = Mover(1.0f, 2.0f, 0.0f);
  Step(1, 0.01f);
  Step(1, 0.25f);
  EXPECT_NEAR(PartX(*o), 0.0f, 1e-4f);
  // The two steps add up to 0.26 s, at one turn a second 93.6 degrees.
  EXPECT_NEAR(o->moveObjRender->transform().GetLocalEulerAngles().z, 360.0f * 0.26f, 0.1f);
}

TEST_F(StreetDressingTest, AStaticObstacleSpinsItsOwnObject) {
  auto* o = scene().CreateObject("Obstacle")->AddComponent<game::StreetObstacle>();
  Step(1, 0.01f);
  Step(1, 0.5f);
  EXPECT_NEAR(o->transform().GetLocalEulerAngles().z, 360.0f * 0.51f, 0.1f) << "one turn a second";
}

TEST_F(StreetDressingTest, AnObstacleTurnedAlongTheStreetSpinsAboutItsOwnAxisAndKeepsItsHeading) {
  // Stages turn obstacles about the vertical axis to face along the path.
  for (float heading : {30.0f, -55.72f, 90.0f}) {
    SCOPED_TRACE(heading);
    engine::GameObject* object = scene().CreateObject("Obstacle");
    object->transform().SetLocalEulerAngles({0, heading, 0});
    auto* o = object->AddComponent<game::StreetObstacle>();
    // Taken before the first step, so that a spin which overwrote the heading would show up as a
    // changed forward axis.
    Vec3 facing = o->transform().Forward();
    Step(1, 0.01f);
    // Six quarters and the first 0.01 s make 1.51 turns. That is 3.6 degrees past upside down,
    // where the up axis has y of about -0.998, within the tolerance below.
    for (int quarter = 1; quarter <= 6; ++quarter) {
      Step(1, 0.25f);
      SCOPED_TRACE(quarter);
      EXPECT_TRUE(engine::Approximately(o->transform().Forward(), facing, 1e-3f)) << "the spin axis stays put";
    }
    // A turn and a half: the top points down.
    EXPECT_NEAR(o->transform().Up().y, -1.0f, 0.05f);
  }
}

TEST_F(StreetDressingTest, AClimbShowsOneMiddlePieceLessThanItsLengthAndPutsTheEndAtTheFarEnd) {
  struct Case {
    float length;
    int shown;
    float midZ;
  };
  // The middle piece is 5 deep, so pieces stand 2 apart.
  const Case cases[] = {{1, 0, 2}, {2.5f, 1, 4}, {3.5f, 3, 8}, {10, 9, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    engine::GameObject* object = scene().CreateObject("Climb");
    auto* climb = object->AddComponent<game::ClimbResize>();
    climb->startRender = Cube("Start", {4, 1, 5}, &object->transform());
    climb->midRender = Cube("Mid", {4, 1, 5}, &object->transform());
    climb->endRender = Cube("End", {4, 1, 5}, &object->transform());
    climb->MidCreate();
    // Ten copies are made whatever the length is; the length decides how many of them are active.
    ASSERT_EQ(climb->midDup.size(), 10u);
    climb->MidCreate();
    ASSERT_EQ(climb->midDup.size(), 10u) << "a second run replaces the copies";
    EXPECT_EQ(climb->midRender->transform().GetChildCount(), 10);
    climb->length = c.length;
    // Called by hand after the length is set, to lay the pieces out for the new value.
    climb->OnValidate();
    int shown = 0;
    for (const auto& copy : climb->midDup) shown += copy->GetActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.shown);
    EXPECT_NEAR(climb->midRender->transform().GetLocalPosition().z, c.midZ, 1e-4f);
    EXPECT_EQ(climb->endRender->transform().GetLocalPosition(), climb->midRender->transform().GetLocalPosition());
    // The copies are children of the middle piece and run back from it in steps of 2, so index 2
    // stands at -2 * 3 = -6.
    EXPECT_NEAR(climb->midDup[2]->transform().GetLocalPosition().z, -6.0f, 1e-4f);
    EXPECT_EQ(climb->midDup[2]->transform().GetLocalScale(), Vec3::One());
  }
}

TEST_F(StreetDressingTest, TheTilingGrowsWithTheScaleAcrossAndAlong) {
  engine::MeshRenderer* render = Cube("Road", {80, 3, 30});
  auto* tiling = render->gameObject().AddComponent<game::KeepTiling>();
  tiling->render = render;
  tiling->refScaleX = 40.0f;
  tiling->refScaleZ = 30.0f;
  tiling->refTilingX = 2.0f;
  tiling->refTilingY = 5.0f;
  Step(1);
  // Each tiling value is multiplied by scale over reference scale: 2 * 80 / 40 = 4 across and 5 *
  // 30 / 30 = 5 along.
  engine::Vec2 scale = render->GetMaterial()->GetTextureScale("_MainTex");
  EXPECT_FLOAT_EQ(scale.x, 4.0f);
  EXPECT_FLOAT_EQ(scale.y, 5.0f) << "the height changes nothing";
}

TEST_F(StreetDressingTest, TheRelayPassesTheTouchingObjectsFirstCollider) {
  engine::GameObject* relayObject = scene().CreateObject("Relay");
  relayObject->AddComponent<engine::SphereCollider>()->SetTrigger(true);
  auto* relay = relayObject->AddComponent<game::TriggerEvent>();
  std::vector<engine::Collider*> entered;
  std::vector<engine::Collider*> left;
  relay->onTriggerEnter = [&](engine::Collider& c) { entered.push_back(&c); };
  relay->onTriggerExit = [&](engine::Collider& c) { left.push_back(&c); };
  engine::GameObject* other = scene().CreateObject("Other");
  auto* first = other->AddComponent<engine::SphereCollider>();
  // Moved 100 away so that this sphere cannot touch the relay; the contact has to come from the
  // box added next.
  first->SetCenter({100, 0, 0});
  other->AddComponent<engine::BoxCollider>();
  Step(1);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered.front(), first) << "the first collider, not the box that touched";
  // Switching the object off counts as leaving. It is not destroyed, so the stored collider
  // pointers can still be compared.
  other->SetActive(false);
  Step(1);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.front(), first);
}

}  // namespace
