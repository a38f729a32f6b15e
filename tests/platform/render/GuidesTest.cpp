// The guide list: kept only while guides are shown, one frame's worth at a time, and filled at
// the end of the frame by the components that draw guides.
#include "platform/render/Guides.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Guides;
using engine::Vec3;

// Draws one of each guide around its object, and counts how often it was asked.
class GuideSample : public engine::Component {
  SS_OBJECT(GuideSample, engine::Component)

 public:
  // The values are ones the tests look up again: from (4, 0, 10) the line ends at (4, 5, 10), and
  // the sphere's radius is 3.
  void OnDrawGizmos() {
    // Counted apart from the drawing, so a test can tell a drawer that was never asked from one
    // whose guides were dropped.
    ++asked;
    Vec3 at = transform().GetPosition();
    Guides::DrawWireBox(at, {2, 2, 2}, Color::Green());
    Guides::DrawWireSphere(at, 3.0f, Color::Blue());
    Guides::DrawLine(at, at + Vec3{0, 5, 0}, Color::Red());
    Guides::DrawLabel("Move(F)", at, Color::Black(), 14);
  }

  int asked = 0;
};

SS_DEFINE_TYPE(GuideSample);
// No test calls OnDrawGizmos directly; Step() reaches it through the type's bound methods.
SS_BIND_METHOD(GuideSample, OnDrawGizmos);

class GuidesTest : public testing_support::EngineTest {
 protected:
  // Dereferenced without a check, so it needs the engine that the base fixture keeps running.
  Guides& guides() { return *Guides::Current(); }
};

TEST_F(GuidesTest, CollidersAreDrawnAsTheirVolumesTriggersApart) {
  // Must come before Step(), since guides are gathered during the frame and only while shown.
  Guides::SetShown(true);
  engine::GameObject* gate = scene().CreateObject("Gate");
  gate->transform().SetPositionAndRotation({0, 0, 20}, engine::Quat::Euler({0, 90, 0}));
  auto* box = gate->AddComponent<engine::BoxCollider>();
  box->SetTrigger(true);
  box->SetSize({4, 2, 1});
  engine::GameObject* magnet = scene().CreateObject("Magnet");
  magnet->AddComponent<engine::SphereCollider>()->SetRadius(25.0f);
  Step();
  ASSERT_EQ(guides().WireBoxes().size(), 1u);
  // Points into the live list, so it must not be kept across another Step().
  const Guides::WireBox& drawn = guides().WireBoxes()[0];
  // The size stays in the box's own axes. The quarter turn shows up only in the axes, where local
  // x (1, 0, 0) becomes (0, 0, -1).
  EXPECT_TRUE(engine::Approximately(drawn.size, Vec3{4, 2, 1}, 1e-4f));
  EXPECT_TRUE(engine::Approximately(drawn.axes[0], Vec3{0, 0, -1}, 1e-4f)) << "the box turns with its object";
  ASSERT_EQ(guides().WireSpheres().size(), 1u);
  EXPECT_EQ(guides().WireSpheres()[0].radius, 25.0f);
  EXPECT_NE(drawn.color, guides().WireSpheres()[0].color) << "a trigger and a solid volume differ";
}

TEST_F(GuidesTest, NothingIsKeptWhileGuidesAreHidden) {
  engine::GameObject* object = scene().CreateObject("Pedestrian");
  auto* sample = object->AddComponent<GuideSample>();
  Step();
  // Hidden guides are held back at two points: components aren't asked during the frame, and a
  // direct draw call like this one keeps nothing either. Guides start out hidden, as this test
  // never sets them.
  Guides::DrawLine({0, 0, 0}, {1, 0, 0}, Color::Red());
  EXPECT_EQ(sample->asked, 0);
  EXPECT_TRUE(guides().Empty());
}

TEST_F(GuidesTest, ShownGuidesHoldTheLatestFrameOfEveryActiveDrawer) {
  Guides::SetShown(true);
  engine::GameObject* object = scene().CreateObject("Pedestrian");
  object->transform().SetPosition({4, 0, 10});
  auto* sample = object->AddComponent<GuideSample>();
  engine::GameObject* hidden = scene().CreateObject("Hidden");
  auto* hiddenSample = hidden->AddComponent<GuideSample>();
  hidden->SetActive(false);

  Step();
  ASSERT_EQ(guides().WireBoxes().size(), 1u);
  EXPECT_EQ(guides().WireBoxes()[0].center, (Vec3{4, 0, 10}));
  EXPECT_EQ(guides().WireSpheres()[0].radius, 3.0f);
  EXPECT_EQ(guides().Lines()[0].to, (Vec3{4, 5, 10}));
  ASSERT_EQ(guides().Labels().size(), 1u);
  EXPECT_EQ(guides().Labels()[0].text, "Move(F)");
  EXPECT_EQ(hiddenSample->asked, 0);

  // A new frame replaces the last one's guides instead of adding to them.
  object->transform().SetPosition({-4, 0, 10});
  Step(3);
  // One call from the first Step() plus three from Step(3). The single box checked next shows that
  // those frames didn't pile up.
  EXPECT_EQ(sample->asked, 4);
  ASSERT_EQ(guides().WireBoxes().size(), 1u);
  EXPECT_EQ(guides().WireBoxes()[0].center, (Vec3{-4, 0, 10}));

  Guides::SetShown(false);
  // The frame after hiding must leave the list empty instead of holding the last guides drawn.
  Step();
  EXPECT_EQ(sample->asked, 4);
  EXPECT_TRUE(guides().Empty());
}

}  // namespace
