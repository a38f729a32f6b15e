// The virtual-camera rig: which view is live, how the brain blends between views, how a view
// follows and looks at its targets, and a rig loaded from a template.
#include "platform/render/CameraBrain.h"

#include "platform/data/FieldVisitor.h"
#include "platform/data/Prefab.h"
#include "platform/engine/Engine.h"
#include "platform/render/AssetFolder.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/VirtualCamera.h"
#include "platform/time/Time.h"
#include "support/EngineTest.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using testing_support::ExpectNear;

using engine::BlendStyle;
using engine::CameraBrain;
using engine::FollowBinding;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using engine::VirtualCamera;

// Moves its object every frame update, as game code moves a runner.
class BrainTestMover : public engine::Component {
  SS_OBJECT(BrainTestMover, engine::Component)

 public:
  Vec3 velocity{0, 0, 10};
  float turnPerSecond = 0.0f;
  // May stay empty, in which case OnUpdate turns just its own object.
  engine::Ref<engine::Transform> turnCamera;  // turned to this object's heading, as the runner does

 protected:
  // Moves by velocity in world space, then turns about the vertical axis. The rotation is rebuilt
  // from the heading alone, so any pitch or roll the object had is dropped. The camera in
  // `turnCamera` gets the new heading but keeps its own pitch, which is what lets a chase view
  // look down at a fixed angle while it turns.
  void OnUpdate() override {
    float dt = engine::Time::DeltaTime();
    engine::Transform& t = transform();
    t.SetPosition(t.GetPosition() + velocity * dt);
    t.SetRotation(Quat::Euler(0, t.GetEulerAngles().y + turnPerSecond * dt, 0));
    if (engine::Transform* camera = turnCamera.Get()) {
      camera->SetRotation(Quat::Euler(camera->GetEulerAngles().x, t.GetEulerAngles().y, 0));
    }
  }
};
SS_DEFINE_TYPE(BrainTestMover);

constexpr float kDt = 0.125f;  // exact in binary, so elapsed times add up exactly

class CameraBrainTest : public testing_support::EngineTest {
 protected:
  // Puts the camera and the brain on one object, as the brain drives the camera beside it. The
  // default blend is linear over 1 s, so in tests that keep it a blend takes eight frames of kDt
  // after the switch frame, and its weight equals the seconds passed.
  CameraBrainTest() {
    GameObject* main = scene().CreateObject("Main Camera");
    camera = main->AddComponent<engine::Camera>();
    brain = main->AddComponent<CameraBrain>();
    brain->SetDefaultBlend(BlendStyle::LINEAR, 1.0f);
  }

  // Makes a view at the given place and heading. With `active` false the object is switched off
  // before the test steps another frame, so the brain does not get to blend towards it until
  // Switch turns it on.
  VirtualCamera& View(const char* name, Vec3 position, float yaw, float fov, bool active = true) {
    GameObject* object = scene().CreateObject(name);
    object->transform().SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
    auto* view = object->AddComponent<VirtualCamera>();
    view->fieldOfView = fov;
    object->SetActive(active);
    return *view;
  }

  // Both changes happen between two frames, so the brain sees one change of live view and no
  // moment without any.
  static void Switch(VirtualCamera& from, VirtualCamera& to) {
    from.gameObject().SetActive(false);
    to.gameObject().SetActive(true);
  }

  Vec3 CameraPosition() const { return camera->transform().GetPosition(); }

  engine::Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, TheFirstLiveViewIsACut) {
  View("Lobby", {0, 5, -10}, 30, 45);
  Step(1, kDt);
  // The fixture's default blend is 1 s long, yet the camera is at the view after one frame: with
  // no earlier view there is nothing to blend from.
  ExpectNear(CameraPosition(), {0, 5, -10}, "position");
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(camera->fieldOfView, 45.0f, 1e-5f);
  EXPECT_TRUE(engine::Approximately(camera->transform().GetRotation(), Quat::Euler(0, 30, 0)));
}

TEST_F(CameraBrainTest, LinearBlendIsHalfWayAtHalfTheDuration) {
  VirtualCamera& a = View("A", {0, 0, 0}, 0, 60);
  VirtualCamera& b = View("B", {10, 0, 0}, 90, 40, false);
  Step(1, kDt);
  Switch(a, b);
  Step(1, kDt);
  // The blend starts on the frame of the switch, from where the camera was.
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
  ExpectNear(CameraPosition(), {0, 0, 0}, "switch frame");

  // Four frames after the switch frame are 0.5 s, so position, field of view and rotation are all
  // midway: x from 0 to 10 gives 5, 60 to 40 gives 50, and a heading from 0 to 90 gives 45.
  Step(4, kDt);
  ExpectNear(CameraPosition(), {5, 0, 0}, "half way");
  EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-4f);
  EXPECT_TRUE(engine::Approximately(camera->transform().GetRotation(), Quat::Euler(0, 45, 0), 0.05f));
  EXPECT_NEAR(brain->BlendWeight(), 0.5f, 1e-5f);

  // The eighth frame completes the second, and the blend is reported over in that same frame, not
  // in the next.
  Step(4, kDt);
  ExpectNear(CameraPosition(), {10, 0, 0}, "end");
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(camera->fieldOfView, 40.0f, 1e-5f);
}

TEST_F(CameraBrainTest, EachBlendStyleIsAtItsKnownWeightAQuarterAndHalfWayIn) {
  struct Case {
    BlendStyle style;
    float quarter;  // the weight after 0.25 s of a 1 s blend
    float half;
  };
  // The weights agree with simple polynomials of the elapsed fraction t: 3t²-2t³ for EASE_IN_OUT,
  // 2t²-t³ for EASE_IN and t³ for HARD_IN, with the OUT styles as their mirror images. For
  // example, HARD_OUT at a quarter is 1 - 0.75³ = 0.578125. CUSTOM is expected to match
  // EASE_IN_OUT.
  const Case cases[] = {
      {BlendStyle::LINEAR, 0.25f, 0.5f},        {BlendStyle::EASE_IN_OUT, 0.15625f, 0.5f},
      {BlendStyle::EASE_IN, 0.109375f, 0.375f}, {BlendStyle::EASE_OUT, 0.296875f, 0.625f},
      {BlendStyle::HARD_IN, 0.015625f, 0.125f}, {BlendStyle::HARD_OUT, 0.578125f, 0.875f},
      {BlendStyle::CUSTOM, 0.15625f, 0.5f},
  };
  for (const Case& c : cases) {
    std::string name(engine::EnumName(c.style));
    VirtualCamera& a = View("A", {0, 0, 0}, 0, 60);
    VirtualCamera& b = View("B", {100, 0, 0}, 0, 60, false);
    // A cut brings the camera to A at once, whatever place the previous pass left it in, so each
    // style starts from x = 0. The style under test is set just before the switch.
    brain->SetDefaultBlend(BlendStyle::CUT, 0.0f);
    Step(1, kDt);
    brain->SetDefaultBlend(c.style, 1.0f);
    Switch(a, b);
    Step(1, kDt);  // the switch frame: the blend starts here
    Step(2, kDt);
    ExpectNear(CameraPosition(), {100 * c.quarter, 0, 0}, (name + " a quarter in").c_str());
    Step(2, kDt);
    ExpectNear(CameraPosition(), {100 * c.half, 0, 0}, (name + " half way").c_str());
    // Seven frames after the switch make 0.875 s, so the blend must still be running; the eighth
    // ends it.
    Step(3, kDt);
    EXPECT_TRUE(brain->IsBlending()) << name;
    Step(1, kDt);
    ExpectNear(CameraPosition(), {100, 0, 0}, (name + " at the end").c_str());
    EXPECT_FALSE(brain->IsBlending()) << name;
    // The views go at once, so they cannot compete with the next pass's views for being live.
    engine::DestroyImmediate(&a.gameObject());
    engine::DestroyImmediate(&b.gameObject());
  }
}

TEST_F(CameraBrainTest, NoDurationOrTheCutStyleSwitchesAtOnce) {
  struct Case {
    BlendStyle style;
    float time;
  };
  // Either condition is enough by itself: an easing style with no time, or a cut that still
  // carries a time of 2 s.
  for (Case c : {Case{BlendStyle::EASE_OUT, 0.0f}, Case{BlendStyle::CUT, 2.0f}}) {
    VirtualCamera& a = View("A", {0, 0, 0}, 0, 60);
    VirtualCamera& b = View("B", {0, 0, 50}, 0, 60, false);
    Step(1, kDt);
    brain->SetDefaultBlend(c.style, c.time);
    Switch(a, b);
    Step(1, kDt);
    EXPECT_FALSE(brain->IsBlending()) << engine::EnumName(c.style);
    ExpectNear(CameraPosition(), {0, 0, 50}, "cut");
    engine::DestroyImmediate(&a.gameObject());
    engine::DestroyImmediate(&b.gameObject());
  }
}

TEST_F(CameraBrainTest, SwitchingBackMidBlendReturnsFromWhereTheCameraIsAtTheSamePace) {
  VirtualCamera& a = View("A", {0, 0, 0}, 0, 60);
  VirtualCamera& b = View("B", {8, 0, 0}, 0, 60, false);
  Step(1, kDt);
  Switch(a, b);
  Step(5, kDt);  // switch frame + 0.5 s: half way, at x = 4
  ExpectNear(CameraPosition(), {4, 0, 0}, "half way out");

  // Going back to the view just left takes as long as the way out had taken, 0.5 s and not the
  // default 1 s. The camera has 4 units to return, so it keeps the pace of 8 units a second.
  Switch(b, a);
  Step(1, kDt);
  EXPECT_TRUE(brain->IsBlending());
  ExpectNear(CameraPosition(), {4, 0, 0}, "no jump when turning back");
  Step(2, kDt);  // 0.25 s of a 0.5 s way back
  ExpectNear(CameraPosition(), {2, 0, 0}, "half way back");
  Step(2, kDt);
  ExpectNear(CameraPosition(), {0, 0, 0}, "back");
  EXPECT_FALSE(brain->IsBlending());
}

TEST_F(CameraBrainTest, SwitchingToAThirdViewMidBlendStartsFromTheBlendedState) {
  VirtualCamera& a = View("A", {0, 0, 0}, 0, 60);
  VirtualCamera& b = View("B", {8, 0, 0}, 0, 60, false);
  // C has the same x as the half-way point between A and B, so the second blend moves the camera
  // in y alone: from 0 to 10, and 5 at half time.
  VirtualCamera& c = View("C", {4, 10, 0}, 0, 60, false);
  Step(1, kDt);
  Switch(a, b);
  Step(5, kDt);
  Switch(b, c);
  Step(1, kDt);
  ExpectNear(CameraPosition(), {4, 0, 0}, "from the blended state");
  Step(4, kDt);  // the full default duration applies: half way after 0.5 s
  ExpectNear(CameraPosition(), {4, 5, 0}, "half way to the third view");
}

TEST_F(CameraBrainTest, BlendsFollowAMovingTarget) {
  VirtualCamera& a = View("A", {0, 0, 0}, 0, 60);
  VirtualCamera& b = View("B", {0, 0, 0}, 0, 60, false);
  GameObject* runner = scene().CreateObject("Runner");
  runner->AddComponent<BrainTestMover>()->velocity = {0, 0, 8};
  b.SetFollow(&runner->transform());
  // With no offset the view sits on the runner itself, so the expected z is simply half of the
  // runner's.
  b.followOffset = {0, 0, 0};
  Step(1, kDt);  // the runner is at z = 1
  // The end of the blend is read afresh as the runner moves. With an end fixed at the switch,
  // where the runner was at z = 1 or 2, the camera could not be at 3 half way.
  Switch(a, b);
  Step(5, kDt);  // the runner is at z = 6; half way from the frozen start (z = 0)
  ExpectNear(CameraPosition(), {0, 0, 3}, "half way to the moving view");
}

TEST_F(CameraBrainTest, ABlendBetweenTwoChaseViewsKeepsUpWithTheRunner) {
  GameObject* runner = scene().CreateObject("Runner");
  runner->AddComponent<BrainTestMover>()->velocity = {0, 0, 8};
  VirtualCamera& near = View("Near", {}, 0, 60);
  VirtualCamera& wide = View("Wide", {}, 0, 60, false);
  near.SetFollow(&runner->transform());
  near.followOffset = {0, 10, -10};
  wide.SetFollow(&runner->transform());
  wide.followOffset = {0, 20, -30};
  Step(1, kDt);
  Switch(near, wide);
  Step(5, kDt);  // half way; the view left behind has gone on following too
  // Going round the runner: half way out from one view's distance to the other's, level with
  // him and behind him.
  Vec3 fromRunner = CameraPosition() - runner->transform().GetPosition();
  // The distances are about 14.14 and 36.06, so half way is about 25.10. A straight line between
  // the two offsets would pass (0, 15, -20), at distance 25, which the tolerance of 0.001 rules
  // out: the distance is blended, not the points.
  EXPECT_NEAR(Length(fromRunner), 0.5f * (Length(Vec3{0, 10, -10}) + Length(Vec3{0, 20, -30})), 1e-3f);
  EXPECT_NEAR(fromRunner.x, 0.0f, 1e-4f);
  EXPECT_LT(fromRunner.z, -10.0f);
  Step(4, kDt);
  // Ten frames at one unit a frame put the runner at z = 10, so the camera ends at z = -20.
  ExpectNear(CameraPosition(), {0, 20, runner->transform().GetPosition().z - 30}, "the wide view");
}

TEST_F(CameraBrainTest, AHalfTurnGoesRoundAndOverTheSubjectKeepingItInTheMiddle) {
  GameObject* subject = scene().CreateObject("Subject");
  VirtualCamera& front = View("Front", {}, 0, 60);
  VirtualCamera& back = View("Back", {}, 0, 60, false);
  // Following and looking at the same object is what makes it the subject of the blend checked
  // here. It stands at the origin, so the negated camera position points from the camera to it.
  for (VirtualCamera* view : {&front, &back}) {
    view->SetFollow(&subject->transform());
    view->SetLookAt(&subject->transform());
  }
  front.followOffset = {0, 5, 20};
  back.followOffset = {0, 10, -30};
  Step(1, kDt);
  Switch(front, back);
  float highest = 0.0f;
  // Nine frames are the switch frame plus the eight of the blend, so the loop covers the whole
  // turn and leaves the camera at its end.
  for (int frame = 0; frame < 9; ++frame) {
    Step(1, kDt);
    Vec3 toSubject = Normalize(-CameraPosition());
    EXPECT_NEAR(Dot(camera->transform().Forward(), toSubject), 1.0f, 1e-3f) << "frame " << frame;
    EXPECT_LT(std::fabs(CameraPosition().x), 20.0f) << "frame " << frame << ": not out to the side";
    highest = std::fmax(highest, CameraPosition().y);
  }
  // The views are at heights 5 and 10, so a straight blend would not rise above 10. Passing 15
  // shows that the camera goes over the subject instead of through the space beside it.
  EXPECT_GT(highest, 15.0f) << "rises over the subject on the way";
  ExpectNear(CameraPosition(), {0, 10, -30}, "the view behind");
}

TEST_F(CameraBrainTest, TheLiveViewHasTheHighestPriorityThenTheLatestActivation) {
  // The choice is asked of the world directly and is up to date after each change, so no frame has
  // to be stepped here.
  engine::RenderWorld& world = engine::RenderWorld::Current();
  VirtualCamera& a = View("A", {}, 0, 60);
  VirtualCamera& b = View("B", {}, 0, 60);
  EXPECT_EQ(world.LiveVirtualCamera(), &b) << "equal priorities: the latest activated";
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  EXPECT_EQ(world.LiveVirtualCamera(), &a) << "activated again, so latest";
  b.SetPriority(20);
  EXPECT_EQ(world.LiveVirtualCamera(), &b) << "higher priority wins over later activation";
  EXPECT_TRUE(b.IsLive());
  b.gameObject().SetActive(false);
  EXPECT_EQ(world.LiveVirtualCamera(), &a);
  // Disabling the component is enough to take the view out, even though its object stays active.
  a.SetEnabled(false);
  EXPECT_EQ(world.LiveVirtualCamera(), nullptr);
}

TEST_F(CameraBrainTest, WithNoLiveViewTheCameraStaysWhereItWas) {
  VirtualCamera& a = View("A", {1, 2, 3}, 0, 60);
  Step(1, kDt);
  a.gameObject().SetActive(false);
  Step(3, kDt);
  ExpectNear(CameraPosition(), {1, 2, 3}, "kept");
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
}

TEST_F(CameraBrainTest, FollowOffsetIsMeasuredInTheBindingsFrame) {
  struct Case {
    FollowBinding binding;
    Vec3 expected;
  };
  // The target stands at (100, 0, 0), turned right by 90 degrees, pitched 30 and rolled 10.
  const Case cases[] = {
      {FollowBinding::WORLD, {100, 10, -20}},
      {FollowBinding::TARGET_HEADING, {80, 10, 0}},  // behind it along its heading, still 10 up
  };
  for (const Case& c : cases) {
    GameObject* target = scene().CreateObject("Target");
    target->transform().SetPositionAndRotation({100, 0, 0}, Quat::Euler(30, 90, 10));
    VirtualCamera& view = View("View", {}, 0, 60);
    view.SetFollow(&target->transform());
    view.followOffset = {0, 10, -20};
    view.binding = c.binding;
    // UpdateState works out the view's place on the spot, without a frame or the brain, so no
    // blend can blur the result.
    ExpectNear(view.UpdateState().position, c.expected, std::string(engine::EnumName(c.binding)).c_str());
    engine::DestroyImmediate(&view.gameObject());
    engine::DestroyImmediate(target);
  }
  // Bound to the full rotation, the offset pitches and rolls with the target.
  GameObject* target = scene().CreateObject("Target");
  target->transform().SetPositionAndRotation({100, 0, 0}, Quat::Euler(30, 90, 10));
  VirtualCamera& view = View("View", {}, 0, 60);
  view.SetFollow(&target->transform());
  view.binding = FollowBinding::TARGET;
  // The offset is left at its default here. The target has no scale of its own, so TransformPoint
  // is just the rotation and the position applied to that offset.
  ExpectNear(view.UpdateState().position, target->transform().TransformPoint(view.followOffset), "TARGET");
}

TEST_F(CameraBrainTest, AChaseViewTurnsWithTheRunnersHeadingInTheSameFrame) {
  GameObject* runner = scene().CreateObject("Runner");
  auto* mover = runner->AddComponent<BrainTestMover>();
  mover->velocity = {0, 0, 0};
  mover->turnPerSecond = 90.0f / (8 * kDt);  // a quarter turn over eight frames
  VirtualCamera& chase = View("Chase", {}, 0, 60);
  chase.transform().SetRotation(Quat::Euler(20, 0, 0));  // the designer's pitch
  chase.SetFollow(&runner->transform());
  // The mover turns the view's own transform, so the view's rotation comes from game code while
  // its position comes from following.
  mover->turnCamera = &chase.transform();
  Step(8, kDt);
  // The brain ran after the frame's moves: the camera is behind the turned runner and keeps
  // its pitch with the new heading.
  ExpectNear(CameraPosition(), {-20, 10, 0}, "behind the runner");
  EXPECT_TRUE(engine::Approximately(camera->transform().GetRotation(), Quat::Euler(20, 90, 0), 0.05f));
}

TEST_F(CameraBrainTest, ALookAtTargetTurnsTheView) {
  GameObject* target = scene().CreateObject("Target");
  target->transform().SetPosition({10, 0, 10});
  VirtualCamera& view = View("View", {0, 0, 0}, 0, 60);
  view.SetLookAt(&target->transform());
  Step(1, kDt);
  ExpectNear(camera->transform().Forward(), engine::Normalize(Vec3{1, 0, 1}), "looks at the target");
  // A follow target cleared: the view keeps the place it had.
  GameObject* runner = scene().CreateObject("Runner");
  runner->transform().SetPosition({0, 0, -50});
  view.SetFollow(&runner->transform());
  Step(1, kDt);
  // The runner is moved away after the target is cleared. A view still following would be at z =
  // 80; the expected -70 is the runner's old -50 plus the default offset of -20.
  view.SetFollow(nullptr);
  runner->transform().SetPosition({0, 0, 100});
  Step(1, kDt);
  ExpectNear(CameraPosition(), {0, 10, -70}, "stays where the follow left it");
}

TEST(CameraBlendCurveTest, CurvesRunFromZeroToOneWithTheirShape) {
  struct Case {
    BlendStyle style;
    float lowest;  // bounds of the value at half way
    float highest;
  };
  // Half-way values are given as ranges, so this test holds the shape of a curve: IN styles lag
  // behind the middle and OUT styles run ahead of it. The exact weights are held by the blend
  // style test above.
  const Case cases[] = {
      {BlendStyle::LINEAR, 0.5f, 0.5f},    {BlendStyle::EASE_IN_OUT, 0.5f, 0.5f}, {BlendStyle::EASE_IN, 0.3f, 0.45f},
      {BlendStyle::EASE_OUT, 0.55f, 0.7f}, {BlendStyle::HARD_IN, 0.0f, 0.2f},     {BlendStyle::HARD_OUT, 0.8f, 1.0f},
  };
  for (const Case& c : cases) {
    std::string_view name = engine::EnumName(c.style);
    EXPECT_FLOAT_EQ(engine::EvaluateBlend(c.style, 0.0f), 0.0f) << name;
    EXPECT_FLOAT_EQ(engine::EvaluateBlend(c.style, 1.0f), 1.0f) << name;
    EXPECT_FLOAT_EQ(engine::EvaluateBlend(c.style, 2.0f), 1.0f) << name << " past the end";
    float half = engine::EvaluateBlend(c.style, 0.5f);
    EXPECT_GE(half, c.lowest - 1e-6f) << name;
    EXPECT_LE(half, c.highest + 1e-6f) << name;
    // Twenty steps of 0.05 check that the weight does not fall along the way, which would show as
    // the camera moving backwards.
    float previous = 0.0f;
    for (int i = 1; i <= 20; ++i) {
      float w = engine::EvaluateBlend(c.style, static_cast<float>(i) / 20.0f);
      EXPECT_GE(w, previous) << name << " never goes back";
      previous = w;
    }
  }
}

// Has no camera of its own, unlike CameraBrainTest, so the rig's camera is the one Camera::Main()
// finds.
class CameraRigTemplateTest : public testing_support::EngineTest {};

TEST_F(CameraRigTemplateTest, ARigFromATemplateCutsToTheLobbyAndEasesIntoTheChaseView) {
  testing_support::AssetFolder assets(engine.GetResources());
  // The file has to be written before the prefab is asked for. Chase starts inactive, which leaves
  // Lobby as the first live view, and both views name their target "Runner", an object elsewhere
  // in the same rig.
  assets.Write("Prefabs/Rig.json", R"({
    "name": "Rig",
    "children": [
      {"name": "Main Camera", "components": [
        {"type": "Camera", "fieldOfView": 50},
        {"type": "CameraBrain", "defaultBlend": {"style": "EASE_OUT", "time": 0.5}}]},
      {"name": "Runner", "position": [0, 0, 100]},
      {"name": "Views", "children": [
        {"name": "Chase", "active": false, "components": [
          {"type": "VirtualCamera", "follow": "Runner", "followOffset": [0, 12, -25], "fieldOfView": 55}]},
        {"name": "Lobby", "position": [0, 6, 110], "rotation": [10, 180, 0], "components": [
          {"type": "VirtualCamera", "lookAt": "Runner", "fieldOfView": 40}]}
      ]}
    ]})");
  // Started before the rig is made, so that errors logged while loading it or finding its targets
  // are counted.
  engine::LogCapture log;
  GameObject* rig = engine::Resources::Get<engine::Prefab>("Prefabs/Rig")->Instantiate();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  auto* brain = rig->FindChild("Main Camera")->GetComponent<CameraBrain>();
  auto* mainCamera = engine::Camera::Main();
  ASSERT_EQ(mainCamera, rig->FindChild("Main Camera")->GetComponent<engine::Camera>());
  EXPECT_EQ(brain->defaultBlend.style, BlendStyle::EASE_OUT);

  Step(1, kDt);
  ExpectNear(mainCamera->transform().GetPosition(), {0, 6, 110}, "lobby");
  // From (0, 6, 110) to the runner at (0, 0, 100) is (0, -6, -10), scaled here to length 1. That
  // is a pitch of about 31 degrees, not the 10 in the template: the look-at target overrides the
  // written rotation.
  ExpectNear(mainCamera->transform().Forward(), {0, -6.0f / Length(Vec3{0, 6, 10}), -10.0f / Length(Vec3{0, 6, 10})},
             "looking at the runner");
  EXPECT_NEAR(mainCamera->fieldOfView, 40.0f, 1e-5f);

  rig->FindChild("Views/Lobby")->SetActive(false);
  rig->FindChild("Views/Chase")->SetActive(true);
  Step(3, kDt);  // 0.25 s of 0.5 s, eased out: more than half way
  EXPECT_TRUE(brain->IsBlending());
  // Three frames are the switch frame plus 0.25 s, half of the template's 0.5 s. EASE_OUT gives
  // 0.625 there, so this also shows that the style and time came from the file.
  EXPECT_NEAR(brain->BlendWeight(), engine::EvaluateBlend(BlendStyle::EASE_OUT, 0.5f), 1e-3f);
  Vec3 toRunner = Normalize(Vec3{0, 0, 100} - mainCamera->transform().GetPosition());
  // A product above 0.9 keeps the runner within about 26 degrees of the view's centre.
  EXPECT_GT(Dot(mainCamera->transform().Forward(), toRunner), 0.9f) << "the runner stays in view";
  Step(2, kDt);
  // The runner at z = 100 plus the template's offset (0, 12, -25).
  ExpectNear(mainCamera->transform().GetPosition(), {0, 12, 75}, "chase");
  EXPECT_NEAR(mainCamera->fieldOfView, 55.0f, 1e-5f);
  EXPECT_FALSE(brain->IsBlending());
}

}  // namespace
