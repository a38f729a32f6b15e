// The legacy clip player: playing named clips for their length.
#include "platform/render/Animation.h"

#include "platform/engine/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderWorld.h"
#include "support/EngineTest.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Animation;

constexpr float kDt = 0.125f;

class AnimationTest : public testing_support::EngineTest {
 protected:
  Animation& Make(bool playAutomatically = false) {
    engine::GameObject* object = scene().CreateObject("Drawer");
    object->SetActive(false);
    auto* animation = object->AddComponent<Animation>();
    animation->clips = {
        {"Setting Open", 0.5f, false, {}, {}}, {"Setting Close", 0.25f, false, {}, {}}, {"Spin", 1.0f, true, {}, {}}};
    animation->clip = "Setting Open";
    animation->playAutomatically = playAutomatically;
    object->SetActive(true);
    return *animation;
  }
};

TEST_F(AnimationTest, AClipPlaysForItsLength) {
  Animation& anim = Make();
  EXPECT_FALSE(anim.IsPlaying());
  ASSERT_TRUE(anim.Play("Setting Close"));
  EXPECT_TRUE(anim.IsPlaying("Setting Close"));
  EXPECT_FALSE(anim.IsPlaying("Setting Open"));
  Step(1, kDt);
  EXPECT_NEAR(anim.NormalizedTime(), 0.5f, 1e-5f);
  Step(1, kDt);
  EXPECT_FALSE(anim.IsPlaying());
  EXPECT_EQ(anim.CurrentClip(), "Setting Close");
  // Playing again starts over.
  anim.Play("Setting Close");
  EXPECT_TRUE(anim.IsPlaying());
  EXPECT_EQ(anim.PlayCount(), 2);
}

TEST_F(AnimationTest, LoopingClipsPlayUntilStopped) {
  Animation& anim = Make();
  anim.Play("Spin");
  Step(20, kDt);
  EXPECT_TRUE(anim.IsPlaying());
  EXPECT_NEAR(anim.ClipTime(), 0.5f, 1e-5f);
  anim.Stop();
  EXPECT_FALSE(anim.IsPlaying());
}

TEST_F(AnimationTest, TheDefaultClipPlaysAutomaticallyWhenAsked) {
  EXPECT_FALSE(Make(false).IsPlaying());
  Animation& automatic = Make(true);
  EXPECT_TRUE(automatic.IsPlaying("Setting Open"));
}

TEST_F(AnimationTest, AnUnknownClipIsReportedAndChangesNothing) {
  Animation& anim = Make();
  anim.Play("Setting Open");
  engine::LogCapture log;
  EXPECT_FALSE(anim.Play("Spring"));
  EXPECT_TRUE(log.Contains("no clip 'Spring'"));
  EXPECT_TRUE(anim.IsPlaying("Setting Open"));
}

TEST(AnimationKeysTest, ATrackHasItsKeysValuesAtTheirTimesAndStraightLinesBetween) {
  const std::vector<Animation::Key> keys = {{0.0f, {0, 0, 0}}, {0.5f, {10, -4, 2}}, {1.0f, {10, 6, 2}}};
  struct Case {
    float time;
    engine::Vec3 expected;
  };
  const Case cases[] = {
      {-1.0f, {0, 0, 0}},                                            // before the first key: its value
      {0.0f, {0, 0, 0}},                                             // at each key: its value
      {0.5f, {10, -4, 2}}, {1.0f, {10, 6, 2}}, {0.25f, {5, -2, 1}},  // between keys: straight from one to the next
      {0.75f, {10, 1, 2}}, {0.9f, {10, 4, 2}}, {3.0f, {10, 6, 2}},   // after the last: its value
  };
  for (const Case& c : cases) {
    testing_support::ExpectNear(Animation::Sample(keys, c.time), c.expected, ("t " + std::to_string(c.time)).c_str());
  }
  testing_support::ExpectNear(Animation::Sample(std::vector<Animation::Key>{{0.3f, {1, 2, 3}}}, 0.0f), {1, 2, 3},
                              "a single key holds");
  testing_support::ExpectNear(Animation::Sample(std::vector<Animation::Key>{}, 0.5f), {0, 0, 0}, "no keys");
}

TEST(AnimationKeysTest, AColourTrackHasItsKeysColoursAtTheirTimesAndStraightLinesBetween) {
  const std::vector<Animation::ColorKey> keys = {
      {0.1f, {1, 1, 1, 0}}, {0.2f, {1, 0.5f, 0, 1}}, {0.6f, {1, 0.5f, 0, 0}}};
  struct Case {
    float time;
    engine::Color expected;
  };
  const Case cases[] = {
      {0.0f, {1, 1, 1, 0}},  // before the first key
      {0.1f, {1, 1, 1, 0}},  // at the keys
      {0.2f, {1, 0.5f, 0, 1}},
      {0.6f, {1, 0.5f, 0, 0}},
      {0.15f, {1, 0.75f, 0.5f, 0.5f}},  // between: every channel, alpha included
      {0.5f, {1, 0.5f, 0, 0.25f}},
      {2.0f, {1, 0.5f, 0, 0}},  // after the last
  };
  for (const Case& c : cases) {
    engine::Color got = Animation::Sample(keys, c.time);
    std::string at = "t " + std::to_string(c.time);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << at;
    EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << at;
    EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << at;
    EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << at;
  }
  EXPECT_EQ(Animation::Sample(std::vector<Animation::ColorKey>{}, 0.5f).a, 0.0f) << "no keys: clear";
}

// A glow fading out on a child's renderer: its own material copy changes, the shared one stays.
TEST_F(AnimationTest, AColourTrackFadesTheRenderersOwnMaterialAndLeavesTheSharedOne) {
  engine::GameObject* burst = scene().CreateObject("Burst");
  engine::GameObject* glow = scene().CreateObject("Glow", &burst->transform());
  auto* renderer = glow->AddComponent<engine::MeshRenderer>();
  engine::Material shared("Transparent");
  renderer->SetSharedMaterial(&shared);
  auto* anim = burst->AddComponent<Animation>();
  Animation::Clip pop{"Pop", 0.4f, false, {}, {}};
  pop.colorTracks.push_back({"Glow", "_Color", {{0.0f, {1, 1, 0, 1}}, {0.4f, {1, 1, 0, 0}}}});
  anim->clips.push_back(pop);
  anim->Play("Pop");
  const engine::Material* own = renderer->GetMaterial();
  ASSERT_NE(own, &shared);
  EXPECT_FLOAT_EQ(own->GetColor("_Color").a, 1.0f) << "the first key at once";
  Step(1, 0.1f);
  EXPECT_NEAR(own->GetColor("_Color").a, 0.75f, 1e-4f);
  Step(5, 0.1f);
  EXPECT_FLOAT_EQ(own->GetColor("_Color").a, 0.0f) << "ends on its last key";
  EXPECT_FLOAT_EQ(shared.GetColor("_Color").a, 1.0f) << "the shared asset is untouched";
  engine::LogCapture log;
  Animation::Clip lost{"Lost", 0.4f, false, {}, {}};
  lost.colorTracks.push_back({"Nowhere", "_Color", {{0.0f, {1, 1, 1, 1}}}});
  anim->clips.push_back(lost);
  anim->Play("Lost");
  EXPECT_TRUE(log.Contains("nothing at 'Nowhere'"));
}

TEST_F(AnimationTest, AClipMovesTheTransformsOfItsTracksAndAnAnimatorPlaysItForItsState) {
  engine::GameObject* runner = scene().CreateObject("Runner");
  engine::GameObject* leg = scene().CreateObject("Leg", &runner->transform());
  auto* clips = runner->AddComponent<Animation>();
  Animation::Clip run{"Run", 0.4f, true, {}, {}};
  run.tracks.push_back({"Leg",
                        engine::AnimatedProperty::LOCAL_EULER_ANGLES,
                        {{0.0f, {30, 0, 0}}, {0.2f, {-30, 0, 0}}, {0.4f, {30, 0, 0}}}});
  run.tracks.push_back(
      {"", engine::AnimatedProperty::LOCAL_POSITION, {{0.0f, {0, 0, 0}}, {0.1f, {0, 1, 0}}, {0.2f, {0, 0, 0}}}});
  clips->clips.push_back(run);
  auto* animator = runner->AddComponent<engine::Animator>();
  animator->SetTrigger("Run");
  EXPECT_TRUE(clips->IsPlaying("Run")) << "entering the state plays its clip";
  testing_support::ExpectNear(leg->transform().GetLocalEulerAngles(), {30, 0, 0}, "the first key at once");
  Step(1, 0.1f);
  EXPECT_NEAR(leg->transform().GetLocalEulerAngles().x, 0.0f, 1e-3f);
  testing_support::ExpectNear(runner->transform().GetLocalPosition(), {0, 1, 0}, "the object itself");
  Step(1, 0.4f);  // looped round to 0.1 s again
  EXPECT_NEAR(leg->transform().GetLocalEulerAngles().x, 0.0f, 1e-3f);
  animator->speed = 0.5f;
  Step(1, 0.2f);  // 0.1 s of clip time at half speed: at 0.2 s
  EXPECT_NEAR(clips->ClipTime(), 0.2f, 1e-4f) << "at the animator's playback speed";
  animator->SetTrigger("Idle");
  EXPECT_TRUE(clips->IsPlaying("Run")) << "a state without a clip leaves the clip playing";
}

}  // namespace

namespace {

// A clip whose track scales the object itself (the settings drawer folding out of its button)
// ends on its last key; a clip without tracks leaves the scale alone.
TEST_F(AnimationTest, AClipsOwnScaleTrackEndsOnItsLastKeyAndATracklessClipLeavesIt) {
  Animation& anim = Make();
  Animation::Clip fold{"Fold Out", 0.5f, false, {}, {}};
  fold.tracks.push_back({"", engine::AnimatedProperty::LOCAL_SCALE, {{0.0f, {0, 0, 1}}, {0.5f, {1, 2, 1}}}});
  anim.clips.push_back(fold);
  anim.clips.push_back({"Idle", 0.5f, false, {}, {}});
  const engine::Transform& t = anim.transform();
  anim.Play("Fold Out");
  EXPECT_FLOAT_EQ(t.GetLocalScale().y, 0.0f) << "starts where the clip starts";
  Step(2, kDt);
  EXPECT_NEAR(t.GetLocalScale().x, 0.5f, 1e-4f);
  EXPECT_NEAR(t.GetLocalScale().y, 1.0f, 1e-4f);
  Step(4, kDt);
  EXPECT_TRUE(engine::Approximately(t.GetLocalScale(), {1, 2, 1}, 1e-5f));
  anim.Play("Idle");
  Step(4, kDt);
  EXPECT_TRUE(engine::Approximately(t.GetLocalScale(), {1, 2, 1}, 1e-5f));
}

}  // namespace

namespace {

// The player keeps the animator it found, but follows it: one destroyed stops counting at once
// (before the end of the frame removes it), one removed is never read, one added later is used.
TEST_F(AnimationTest, ThePlaybackSpeedFollowsTheAnimatorBeingDestroyedOrAdded) {
  Animation& anim = Make();
  engine::GameObject& object = anim.gameObject();
  auto* slow = object.AddComponent<engine::Animator>();
  slow->speed = 0.5f;
  anim.Play("Spin");
  Step(1, 0.25f);
  EXPECT_NEAR(anim.ClipTime(), 0.125f, 1e-5f) << "at the animator's speed";
  scene().Destroy(slow);
  Step(1, 0.25f);
  EXPECT_NEAR(anim.ClipTime(), 0.375f, 1e-5f) << "a destroyed animator no longer counts";
  Step(1, 0.25f);
  EXPECT_NEAR(anim.ClipTime(), 0.625f, 1e-5f) << "nor once it is removed";
  object.AddComponent<engine::Animator>()->speed = 2.0f;
  Step(1, 0.125f);
  EXPECT_NEAR(anim.ClipTime(), 0.875f, 1e-5f) << "an animator added later is used";
}

}  // namespace

namespace {

// An officer-like player whose limbs only show: it holds its pose back until a frame is drawn,
// and the drawn pose is the very one a player putting it every frame has. Starting another
// clip or disabling the player first puts the held pose, so a limb the next clip leaves alone
// keeps it; a destroyed player leaves nothing behind to put.
class HeldPoseTest : public testing_support::EngineTest {
 protected:
  Animation& MakeRunner(const char* name, engine::AnimationCulling culling) {
    engine::GameObject* runner = scene().CreateObject(name);
    scene().CreateObject("Leg", &runner->transform());
    scene().CreateObject("Arm", &runner->transform());
    auto* anim = runner->AddComponent<Animation>();
    Animation::Clip run{"Run", 0.36f, true, {}, {}};
    run.tracks.push_back({"Leg",
                          engine::AnimatedProperty::LOCAL_EULER_ANGLES,
                          {{0.0f, {35, 0, 0}}, {0.18f, {-35, 0, 0}}, {0.36f, {35, 0, 0}}}});
    run.tracks.push_back({"Arm",
                          engine::AnimatedProperty::LOCAL_EULER_ANGLES,
                          {{0.0f, {-45, 0, 8}}, {0.18f, {45, 0, 8}}, {0.36f, {-45, 0, 8}}}});
    Animation::Clip stand{"Stand", 0.5f, false, {}, {}};
    stand.tracks.push_back({"Arm", engine::AnimatedProperty::LOCAL_EULER_ANGLES, {{0.0f, {0, 0, 0}}}});
    anim->clips = {run, stand};
    anim->cullingType = culling;
    anim->Play("Run");
    return *anim;
  }
  static engine::Quat Turn(const Animation& anim, const char* part) {
    return anim.transform().Find(part)->GetLocalRotation();
  }
  static void ExpectSame(engine::Quat a, engine::Quat b, const char* what) {
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << what;
  }
};

TEST_F(HeldPoseTest, AHeldPoseIsPutBeforeDrawingAnotherClipOrDisablingExactlyAsAtOnce) {
  Animation& always = MakeRunner("Always", engine::AnimationCulling::ALWAYS_ANIMATE);
  Animation& held = MakeRunner("Held", engine::AnimationCulling::BASED_ON_RENDERERS);
  engine::Quat start = Turn(held, "Leg");
  ExpectSame(start, Turn(always, "Leg"), "a clip's first pose is put as it starts");
  Step(7);
  EXPECT_TRUE(held.HoldsPose());
  EXPECT_FALSE(always.HoldsPose());
  ExpectSame(Turn(held, "Leg"), start, "nothing put between drawn frames");
  EXPECT_EQ(held.ClipTime(), always.ClipTime()) << "the clip runs on all the same";
  engine::RenderWorld::Current().PutHeldPoses();
  EXPECT_FALSE(held.HoldsPose());
  ExpectSame(Turn(held, "Leg"), Turn(always, "Leg"), "a drawn frame shows the pose of now");
  ExpectSame(Turn(held, "Arm"), Turn(always, "Arm"), "every track");

  Step(5);
  engine::Quat legAtSwitch = Turn(always, "Leg");
  always.Play("Stand");
  held.Play("Stand");
  ExpectSame(Turn(held, "Leg"), legAtSwitch, "a limb the next clip leaves alone keeps the last pose");
  ExpectSame(Turn(held, "Arm"), Turn(always, "Arm"), "the next clip's first pose");

  always.Play("Run");
  held.Play("Run");
  Step(3);
  held.SetEnabled(false);
  always.SetEnabled(false);
  EXPECT_FALSE(held.HoldsPose());
  ExpectSame(Turn(held, "Leg"), Turn(always, "Leg"), "a disabled player puts its pose first");

  held.SetEnabled(true);
  Step(2);
  EXPECT_TRUE(held.HoldsPose());
  scene().Destroy(&held.gameObject());
  Step(1);
  engine::RenderWorld::Current().PutHeldPoses();  // nothing left to put, nothing dangling
}

}  // namespace

namespace {

// Officers with a swinging leg, a pair at each place on rows across the camera's view edges
// and its near plane: one puts its pose every frame, the other holds it. Whenever a drawn frame leaves a
// pose held, the leg of its twin is outside the view in the pose it really has, so the picture
// is the same; every pose put is the twin's.
class CulledPoseTest : public testing_support::EngineTest {
 protected:
  Animation& MakeOfficer(engine::Vec3 at, engine::AnimationCulling culling) {
    engine::GameObject* officer = scene().CreateObject("Officer");
    officer->transform().SetLocalPosition(at);
    engine::GameObject* leg = scene().CreateObject("Leg", &officer->transform());
    leg->transform().SetLocalPosition({0, 1, 0});
    engine::GameObject* mesh = scene().CreateObject("Mesh", &leg->transform());
    mesh->transform().SetLocalPosition({0, -0.5f, 0});
    mesh->transform().SetLocalScale({0.2f, 1.0f, 0.2f});
    mesh->AddComponent<engine::MeshFilter>()->SetPrimitive(engine::PrimitiveType::CUBE);
    mesh->AddComponent<engine::MeshRenderer>();
    auto* anim = officer->AddComponent<Animation>();
    Animation::Clip run{"Run", 0.36f, true, {}, {}};
    run.tracks.push_back({"Leg",
                          engine::AnimatedProperty::LOCAL_EULER_ANGLES,
                          {{0.0f, {90, 0, 170}}, {0.18f, {-90, 0, -170}}, {0.36f, {90, 0, 170}}}});
    anim->clips = {run};
    anim->cullingType = culling;
    anim->Play("Run");
    return *anim;
  }
  static const engine::Transform& Leg(const Animation& anim) { return *anim.transform().Find("Leg"); }
};

TEST_F(CulledPoseTest, APoseLeftHeldBelongsToAnOfficerWhoseLegCannotShow) {
  engine::GameObject* eye = scene().CreateObject("Camera");
  const auto& camera = *eye->AddComponent<engine::Camera>();
  std::vector<std::pair<Animation*, Animation*>> pairs;
  std::vector<engine::Vec3> places;
  for (float across = -12.0f; across <= 12.0f; across += 0.25f) {
    places.push_back({across, 0.0f, 10.0f});         // through the left and right edges
    places.push_back({0.0f, across, 10.0f});         // through the top and bottom
    places.push_back({0.0f, 0.0f, across * 0.25f});  // through the near plane, from behind
  }
  for (engine::Vec3 at : places) {
    pairs.emplace_back(&MakeOfficer(at, engine::AnimationCulling::ALWAYS_ANIMATE),
                       &MakeOfficer(at, engine::AnimationCulling::BASED_ON_RENDERERS));
  }
  int held = 0;
  int put = 0;
  for (int frame = 0; frame < 30; ++frame) {
    Step(1);
    engine::RenderWorld::Current().PutHeldPoses(camera);
    engine::Frustum view(camera);
    for (auto [always, culled] : pairs) {
      const auto* twinMesh = Leg(*always).Find("Mesh")->gameObject().GetComponent<engine::MeshRenderer>();
      if (culled->HoldsPose()) {
        ++held;
        EXPECT_TRUE(view.Outside(twinMesh->GetBounds()))
            << "a held pose that could show, at " << always->transform().GetPosition().x;
      } else {
        ++put;
        engine::Quat a = Leg(*always).GetLocalRotation();
        engine::Quat b = Leg(*culled).GetLocalRotation();
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << "the pose put is the twin's";
      }
    }
  }
  EXPECT_GT(held, 0) << "officers out of view keep their pose held";
  EXPECT_GT(put, 0) << "officers in view are posed";
}

}  // namespace
