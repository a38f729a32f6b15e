// Mesh renderers: world bounds through the hierarchy, the mesh they draw, and their listing.
#include "platform/render/MeshRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderWorld.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Bounds;
using engine::GameObject;
using engine::MeshRenderer;
using engine::PrimitiveType;
using engine::Quat;
using engine::Vec3;

// Checks the world box a renderer reports and the render world's list of renderers to draw. The
// box comes from the mesh in the object's MeshFilter, carried through the object's transform and
// its parents', and must be right at each call, after moves, mesh changes or a filter added late.
// The list must follow components and objects as they are switched on, off or destroyed.
class MeshRendererTest : public testing_support::EngineTest {
 protected:
  // The cube has side 1 and is centred on its object, so a case's expected size is just the
  // combined scale, turned. The scene owns the object, and the reference is good only while it
  // lives.
  MeshRenderer& Box(const char* name, engine::Transform* parent = nullptr) {
    GameObject* object = scene().CreateObject(name, parent);
    object->AddComponent<engine::MeshFilter>()->SetPrimitive(PrimitiveType::CUBE);
    return *object->AddComponent<MeshRenderer>();
  }
};

// Size means the full extent, not half of it. The label names the case, as many cases go through
// one loop.
void ExpectBounds(const Bounds& actual, Vec3 center, Vec3 size, const char* label) {
  EXPECT_TRUE(engine::Approximately(actual.center, center, 1e-3f))
      << label << ": centre " << actual.center.x << ", " << actual.center.y << ", " << actual.center.z;
  EXPECT_TRUE(engine::Approximately(actual.size, size, 1e-3f))
      << label << ": size " << actual.size.x << ", " << actual.size.y << ", " << actual.size.z;
}

TEST_F(MeshRendererTest, WorldBoundsFollowTheParentsPlacement) {
  struct Case {
    const char* label;
    Vec3 parentPosition;
    Vec3 parentEuler;
    Vec3 parentScale;
    Vec3 childPosition;
    Vec3 childScale;
    Vec3 center;
    Vec3 size;
  };
  // About 1.414: a unit square turned 45 degrees spans its diagonal on both axes.
  const float diagonal = std::sqrt(2.0f);
  // The last case combines all steps. The child's offset of 1 along z is doubled by the parent's
  // scale and turned onto +x, giving 5 + 2 = 7. Its length of 3 along x doubles to 6 and ends up
  // along z, giving a size of (2, 2, 6).
  const Case cases[] = {
      {"unmoved", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},
      {"moved parent", {10, 0, 5}, {0, 0, 0}, {1, 1, 1}, {0, 2, 0}, {1, 1, 1}, {10, 2, 5}, {1, 1, 1}},
      {"scaled parent scales size and offset",
       {0, 0, 0},
       {0, 0, 0},
       {2, 3, 4},
       {1, 1, 1},
       {1, 1, 1},
       {2, 3, 4},
       {2, 3, 4}},
      {"parent turned a quarter swaps x and z",
       {0, 0, 0},
       {0, 90, 0},
       {1, 1, 1},
       {0, 0, 0},
       {4, 1, 2},
       {0, 0, 0},
       {2, 1, 4}},
      {"turned parent carries the child's offset",
       {0, 0, 0},
       {0, 90, 0},
       {1, 1, 1},
       {0, 0, 3},
       {1, 1, 1},
       {3, 0, 0},
       {1, 1, 1}},
      {"an eighth turn widens the box",
       {0, 0, 0},
       {0, 45, 0},
       {1, 1, 1},
       {0, 0, 0},
       {1, 1, 1},
       {0, 0, 0},
       {diagonal, 1, diagonal}},
      {"scaled then turned", {5, 0, 0}, {0, 90, 0}, {2, 2, 2}, {0, 0, 1}, {3, 1, 1}, {7, 0, 0}, {2, 2, 6}},
  };
  for (const Case& c : cases) {
    GameObject* parent = scene().CreateObject("Parent");
    parent->transform().SetPositionAndRotation(c.parentPosition, Quat::Euler(c.parentEuler));
    parent->transform().SetLocalScale(c.parentScale);
    MeshRenderer& box = Box("Box", &parent->transform());
    box.transform().SetLocalPosition(c.childPosition);
    box.transform().SetLocalScale(c.childScale);
    ExpectBounds(box.GetBounds(), c.center, c.size, c.label);
    // The local box is the mesh's own, so no placement or scale may change it.
    ExpectBounds(box.GetLocalBounds(), {0, 0, 0}, {1, 1, 1}, c.label);
    // Takes the child with it, so box must not be used after this and the next case starts without
    // the old pair.
    engine::DestroyImmediate(parent);
  }
}

TEST_F(MeshRendererTest, BoundsFollowMovesAndMeshChanges) {
  MeshRenderer& box = Box("Box");
  box.transform().SetPosition({0, 1, 0});
  ExpectBounds(box.GetBounds(), {0, 1, 0}, {1, 1, 1}, "placed");
  box.transform().SetPosition({4, 1, 0});
  ExpectBounds(box.GetBounds(), {4, 1, 0}, {1, 1, 1}, "moved");
  box.GetMeshFilter()->SetPrimitive(PrimitiveType::CYLINDER);
  // The cylinder is 2 tall and 1 wide, so only y grows.
  ExpectBounds(box.GetBounds(), {4, 1, 0}, {1, 2, 1}, "another mesh");
  // Without a mesh the size drops to zero but the centre stays at the object, not at the world
  // origin.
  box.GetMeshFilter()->SetMesh(nullptr);
  EXPECT_EQ(box.GetMesh(), nullptr);
  ExpectBounds(box.GetBounds(), {4, 1, 0}, {0, 0, 0}, "no mesh: an empty box at the object");
}

TEST_F(MeshRendererTest, ARendererWithoutAFilterHasAnEmptyBox) {
  GameObject* object = scene().CreateObject("Bare");
  object->transform().SetPosition({1, 2, 3});
  auto* renderer = object->AddComponent<MeshRenderer>();
  EXPECT_EQ(renderer->GetMesh(), nullptr);
  // Asking for bounds before a filter exists matters: the renderer must not remember that it found
  // none.
  ExpectBounds(renderer->GetBounds(), {1, 2, 3}, {0, 0, 0}, "bare");
  // A filter added later is found.
  object->AddComponent<engine::MeshFilter>()->SetPrimitive(PrimitiveType::SPHERE);
  ExpectBounds(renderer->GetBounds(), {1, 2, 3}, {1, 1, 1}, "filter added");
}

TEST_F(MeshRendererTest, EnabledActiveRenderersAreListedForDrawing) {
  // A reference to the live list, so each size below shows the current state without fetching it
  // again.
  const auto& listed = engine::RenderWorld::Current().Renderers();
  MeshRenderer& a = Box("A");
  MeshRenderer& b = Box("B");
  MeshRenderer& c = Box("C");
  EXPECT_EQ(listed.size(), 3u);
  // Two ways to leave the list: switching off the component, and deactivating the object that
  // holds it.
  a.SetEnabled(false);
  b.gameObject().SetActive(false);
  ASSERT_EQ(listed.size(), 1u);
  // The list closes up, leaving no empty slot where A and B were.
  EXPECT_EQ(listed[0], &c);
  a.SetEnabled(true);
  // Destroying the object removes its renderer at once, and c must not be used from here on.
  engine::DestroyImmediate(&c.gameObject());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], &a);
  // Activating the object is enough to list its renderer again, as the component itself was never
  // disabled.
  b.gameObject().SetActive(true);
  EXPECT_EQ(listed.size(), 2u);
}

}  // namespace
