// Pickups: the jump arc, the bonus line layout and its generation, the magnet's bob and what a
// use leaves behind.
#include "game/street/StreetItem.h"

#include "game/services/Util.h"
#include "game/street/EffectBurst.h"
#include "game/street/StreetFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::StreetItemType;

// Checks the street pickups: a jump pad's lift and its line of bonus pickups, a magnet's bob and
// shrinking, and the burst of particles. Pad fixes the height, duration and star value, from which
// the expected distances are worked out by hand. Editing mode is state shared through Util, so
// TearDown switches it off even when a test stops early. Time is stepped to moments where the arc
// or the bob has a known value.
class StreetItemTest : public street_testing::StreetTest {
 protected:
  void TearDown() override { game::Util::SetEditing(false); }

  game::StreetItem* Pad() {
    game::StreetItem* pad = MakeItem({0, 0, 0}, StreetItemType::JUMP);
    pad->jumpHeight = 20.0f;
    pad->jumpDuration = 1.3f;
    pad->jumpBonusMatchStar = 2;
    return pad;
  }
};

TEST_F(StreetItemTest, AJumpLiftsOnlyTheHeightAlongTheArcAndPeaksHalfwayThrough) {
  game::StreetItem* pad = Pad();
  engine::Transform& runner = scene().CreateObject("Runner")->transform();
  runner.SetPosition({3, 1, 7});
  pad->JumpInit(runner);
  // The end lies 84 * 1.3 = 109.2 ahead of the runner, at z = 116.2, with x and y unchanged.
  EXPECT_TRUE(engine::Approximately(pad->jumpEndPos, Vec3{3, 1, 7 + 84 * 1.3f}, 1e-3f));
  // Half of the 1.3 s jump, where the lift is the full 20 above the starting height of 1.
  Step(1, 0.65f);
  EXPECT_NEAR(runner.GetPosition().y, 21.0f, 1e-3f);
  EXPECT_EQ(runner.GetPosition().z, 7.0f) << "the path root carries it on, not the jump";
  Step(1, 0.65f);
  EXPECT_NEAR(runner.GetPosition().y, 1.0f, 1e-3f);
}

TEST_F(StreetItemTest, TheBonusLineIsLaidAlongTheArcForTheMatchingSpeedOnlyWithSevenPickups) {
  game::StreetItem* pad = Pad();
  pad->jumpBonusX = 6.0f;
  // Outside editing mode the prefab helper returns null, so no bonus pickups could be made.
  game::Util::SetEditing(true);
  pad->JumpBonusObjectGenerate();
  ASSERT_EQ(pad->jumpBonusStuff.size(), 7u);
  // The line's end takes its x from jumpBonusX and its z from the speed for the pad's star value,
  // 84 * 1.3 = 109.2.
  EXPECT_TRUE(engine::Approximately(pad->GetBonusLineEnd(), {6, 0, 109.2f}, 1e-3f));
  for (int i = 0; i < 7; ++i) {
    // Seven values from 0.1 to 0.9, so no pickup sits on either end of the arc. The fourth, at
    // 0.5, is at the top: (3, 20, 54.6).
    float t = 0.1f + static_cast<float>(i) * 0.13333334f;
    Vec3 expected = game::Util::CalcJumpPos(t, {0, 0, 0}, {6, 0, 109.2f}, 20.0f);
    EXPECT_TRUE(
        engine::Approximately(pad->jumpBonusStuff[static_cast<size_t>(i)]->transform().GetPosition(), expected, 1e-3f))
        << i;
    EXPECT_NE(pad->jumpBonusStuff[static_cast<size_t>(i)]->GetComponent<game::StreetItem>(), nullptr);
  }
  // A list edited by hand is left alone.
  engine::Vec3 before = pad->jumpBonusStuff[0]->transform().GetPosition();
  // With six entries the list no longer has the generated count, so OnValidate must leave it as it
  // is. Laying it out again for height 40 would lift the first pickup from 7.2 to 14.4 and fail
  // the check below.
  pad->jumpBonusStuff.pop_back();
  pad->jumpHeight = 40.0f;
  pad->OnValidate();
  EXPECT_EQ(pad->jumpBonusStuff[0]->transform().GetPosition(), before);
}

TEST_F(StreetItemTest, AMagnetBobsWhileItWaitsAndShrinksAwayOnceUsedWhileABoostPadStays) {
  game::StreetItem* magnet = MakeItem({0, 3, 60}, StreetItemType::MAGNET);
  game::StreetItem* boost = MakeItem({0, 3, 80}, StreetItemType::BOOST);
  // The bob starts in the first frame: half a second later it is at the top.
  Step(2, 0.25f);
  EXPECT_NEAR(magnet->transform().GetPosition().y, 5.0f, 1e-3f);
  // A full bob takes one second: up by 2 in the first half and back to the starting height in the
  // second.
  Step(1, 0.5f);
  EXPECT_NEAR(magnet->transform().GetPosition().y, 3.0f, 1e-3f);
  magnet->Use();
  boost->Use();
  // Long enough for the magnet's shrinking to finish, since the scale is compared with exactly
  // zero.
  Step(1, 0.3f);
  EXPECT_EQ(magnet->transform().GetLocalScale(), Vec3::Zero());
  EXPECT_EQ(boost->transform().GetLocalScale(), Vec3::One());
  EXPECT_TRUE(magnet->IsUse());
  EXPECT_TRUE(boost->IsUse());
}

}  // namespace

namespace {

// A pick-up's burst reads in 3D: a ring of sparks spread flat across the view, sparkles that
// rise, and a glow that pops up and fades through its colour track.
TEST_F(StreetItemTest, APickupBurstsIntoARingFacingTheCameraRisingSparklesAndAFadingGlow) {
  engine::GameObject* burst = game::EffectBurst::Play("Prefabs/Effect/Pickup");
  ASSERT_NE(burst, nullptr);
  burst->transform().SetPosition(RunnerPos() + Vec3{6, 4, 20});
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  // The ring needs to have turned to the camera and sent out sparks before it is measured.
  Step(2);
  engine::Transform* ring = burst->transform().Find("Ring");
  engine::Transform* sparkles = burst->transform().Find("Sparkles");
  engine::Transform* pop = burst->transform().Find("Pop");
  ASSERT_TRUE(ring && sparkles && pop);
  // Worked out after the steps, from where the camera and the ring are now.
  Vec3 toCamera = engine::Normalize(camera->transform().GetPosition() - ring->GetPosition());
  EXPECT_NEAR(engine::Dot(ring->Up(), toCamera), 1.0f, 1e-3f) << "the ring turns to the camera";
  const auto* ringParticles = ring->gameObject().GetComponent<engine::ParticleSystem>();
  // Without a particle the loop below would pass without checking anything.
  ASSERT_GT(ringParticles->ParticleCount(), 0u);
  for (const auto& p : ringParticles->Particles()) {
    // A dot product near zero means the spark moves at right angles to the line of sight.
    EXPECT_NEAR(engine::Dot(engine::Normalize(p.velocity), toCamera), 0.0f, 0.05f) << "flat across the view";
  }
  const engine::Material* glow = pop->gameObject().GetComponent<engine::Renderer>()->GetMaterial();
  // The alpha is copied now, because the same material is read again after the fade has gone on.
  float early = glow->GetColor("_Color").a;
  EXPECT_GT(pop->GetLocalScale().x, 1.0f) << "the glow pops up";
  // At 60 frames a second this is nine frames.
  StepSeconds(0.15f);
  EXPECT_LT(glow->GetColor("_Color").a, early) << "and fades";
  const auto* rising = sparkles->gameObject().GetComponent<engine::ParticleSystem>();
  ASSERT_GT(rising->ParticleCount(), 0u);
  for (const auto& p : rising->Particles()) EXPECT_GT(p.velocity.y, 0.0f) << "sparkles rise";
}

}  // namespace
