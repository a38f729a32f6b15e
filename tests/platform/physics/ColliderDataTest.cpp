// Physics components and layer masks read from template data and written back.
#include "platform/data/FieldVisitor.h"
#include "platform/data/Prefab.h"
#include "platform/data/TemplateWriter.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::LayerMask;

// A designer field holding a layer mask, as the runner's ground ray has.
class MaskHolder : public engine::Component {
  SS_OBJECT(MaskHolder, engine::Component)

 public:
  // Data lists layers by number, while the mask holds one bit for each: layers 3, 8 and 31 are
  // bits 3, 8 and 31.
  LayerMask mask;
  // The key given here is the one that the templates below use and that the written data carries.
  void Fields(engine::FieldVisitor& v) override { v("mask", mask); }
};

SS_DEFINE_TYPE(MaskHolder);

class ColliderDataTest : public testing_support::EngineTest {};

TEST_F(ColliderDataTest, TemplatesSetEveryPhysicsField) {
  // The JSON library turns a brace list into an object when each element is a pair beginning with
  // a string, and into an array otherwise. So {"radius", 3} is a field and {0, 1, 0} a list of
  // numbers.
  nlohmann::json data = {
      {"name", "Gate"},
      {"layer", 8},
      {"components",
       {{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 1, 0}}, {"size", {2, 3, 4}}},
        {{"type", "SphereCollider"}, {"center", {1, 0, 0}}, {"radius", 3}},
        {{"type", "Rigidbody"}, {"mass", 2}, {"drag", 0.5}, {"useGravity", false}, {"isKinematic", true}},
        {{"type", "MaskHolder"}, {"mask", {{"layers", {3, 8, 31}}}}}}}};
  // Created before the prefab, so errors from building it and from placing the copy are both
  // counted.
  engine::LogCapture log;
  engine::Prefab prefab(data, "test", "test");
  engine::GameObject* gate = prefab.Instantiate();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

  auto* box = gate->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_EQ(box->GetCenter(), (engine::Vec3{0, 1, 0}));
  EXPECT_EQ(box->GetSize(), (engine::Vec3{2, 3, 4}));
  // The object stands unturned and unscaled at the origin, so the world bounds equal the
  // collider's own centre and size.
  EXPECT_EQ(box->GetBounds(), engine::Bounds({0, 1, 0}, {2, 3, 4}));
  auto* ball = gate->GetComponent<engine::SphereCollider>();
  ASSERT_NE(ball, nullptr);
  // The sphere's data does not mention isTrigger, so this checks the default.
  EXPECT_FALSE(ball->IsTrigger());
  EXPECT_EQ(ball->GetRadius(), 3.0f);
  auto* body = gate->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetMass(), 2.0f);
  EXPECT_EQ(body->GetDrag(), 0.5f);
  EXPECT_FALSE(body->GetUseGravity());
  EXPECT_TRUE(body->IsKinematic());
  LayerMask mask = gate->GetComponent<MaskHolder>()->mask;
  // The shifts are unsigned because bit 31 is the sign bit of a 32-bit int.
  EXPECT_EQ(mask, LayerMask((1u << 3) | (1u << 8) | (1u << 31)));
  EXPECT_TRUE(mask.Contains(gate->GetLayer()));
  EXPECT_FALSE(mask.Contains(4));
  // Layers run from 0 to 31; a number past the end must answer false and not wrap round to layer
  // 0.
  EXPECT_FALSE(mask.Contains(32));
  // Both volumes joined the world when the copy was placed.
  EXPECT_EQ(engine::Physics::Current().VolumeCount(), 2u);

  nlohmann::json written = engine::TemplateWriter::Write(*gate);
  // Index 3 follows the order of the components in the template.
  EXPECT_EQ(written["components"][3]["mask"]["layers"], nlohmann::json({3, 8, 31}));
  EXPECT_EQ(written["components"][0]["isTrigger"], true);
}

TEST_F(ColliderDataTest, ALayerOutsideTheRangeIsLeftOutOfAMaskWithAWarning) {
  nlohmann::json data = {{"name", "Bad"},
                         {"components", {{{"type", "MaskHolder"}, {"mask", {{"layers", {2, 40, -1}}}}}}}};
  engine::LogCapture log;
  // The prefab is a temporary that is gone after this line, so the copy has to stand without it.
  engine::GameObject* bad = engine::Prefab(data, "test", "test").Instantiate();
  ASSERT_NE(bad, nullptr);
  // One bad entry does not spoil the rest: layer 2 stays, while 40 (above the range) and -1 (below
  // it) are dropped, each with its own warning.
  EXPECT_EQ(bad->GetComponent<MaskHolder>()->mask, LayerMask::Of({2}));
  EXPECT_TRUE(log.Contains("[Physics] layer 40"));
  EXPECT_TRUE(log.Contains("[Physics] layer -1"));
}

}  // namespace
