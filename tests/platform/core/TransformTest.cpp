// Transforms: world and local values, rotations after moves, re-parenting, paths and sibling order.
#include "platform/engine/Engine.h"
#include "support/EngineTest.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ExpectNear;

using engine::Quat;
using engine::Transform;
using engine::Vec3;

class TransformTest : public testing_support::EngineTest {
 protected:
  Transform& Make(const char* name, Transform* parent = nullptr) {
    return scene().CreateObject(name, parent)->transform();
  }
};

TEST_F(TransformTest, WorldValuesFollowTheParentAndRoundTrip) {
  Transform& parent = Make("parent");
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  Transform& child = Make("child", &parent);
  child.SetLocalPosition({0, 0, 1});
  // A positive turn about y turns forward (z) towards right (x); scale 2 doubles the offset.
  ExpectNear(child.GetPosition(), {12, 0, 0});
  ExpectNear(child.Forward(), {1, 0, 0});
  child.SetPosition({10, 5, -4});
  ExpectNear(child.GetLocalPosition(), {2, 2.5f, 0});
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3});
  // Moving the parent moves the cached world position of the child.
  parent.SetPosition({0, 0, 0});
  ExpectNear(child.GetPosition(), {0, 5, -4});
}

// The world rotation is kept apart from the matrices: a move leaves it, a turn anywhere above
// renews it, also below a transform that a move had already left stale.
TEST_F(TransformTest, WorldRotationsFollowTurnsAboveAfterMoves) {
  Transform& root = Make("root");
  Transform& middle = Make("middle", &root);
  Transform& leaf = Make("leaf", &middle);
  leaf.SetLocalPosition({0, 0, 1});
  ExpectNear(leaf.Forward(), {0, 0, 1});
  middle.SetLocalPosition({3, 0, 0});
  ExpectNear(leaf.Forward(), {0, 0, 1});
  root.SetEulerAngles({0, 90, 0});
  ExpectNear(leaf.Forward(), {1, 0, 0});
  ExpectNear(leaf.GetPosition(), {1, 0, -3});
  root.SetPosition({0, 2, 0});
  middle.SetLocalEulerAngles({0, 90, 0});
  ExpectNear(leaf.Forward(), {0, 0, -1});
  ExpectNear(leaf.GetPosition(), {0, 2, -4});
  ExpectNear(leaf.GetEulerAngles(), {0, 180, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementOnlyWhenAsked) {
  Transform& a = Make("a");
  a.SetPosition({5, 0, 0});
  a.SetEulerAngles({0, 45, 0});
  Transform& b = Make("b");
  b.SetPosition({1, 2, 3});
  b.SetParent(&a, true);
  ExpectNear(b.GetPosition(), {1, 2, 3});
  b.SetParent(nullptr, false);
  // The local values stayed what they were under a, and are now world values.
  Vec3 local = b.GetLocalPosition();
  ExpectNear(b.GetPosition(), local);
  b.SetParent(&a, false);
  ExpectNear(b.GetLocalPosition(), local);
}

TEST_F(TransformTest, ChildrenByIndexPathAndSiblingOrder) {
  Transform& canvas = Make("Canvas");
  Transform& score = Make("Score", &canvas);
  Transform& money = Make("Money", &canvas);
  Make("Icon", &money);
  EXPECT_EQ(canvas.Find("Money/Icon")->gameObject().GetName(), "Icon");
  EXPECT_EQ(canvas.Find("Money/None"), nullptr);
  EXPECT_EQ(canvas.GetChild(0), &score);
  money.SetAsFirstSibling();
  EXPECT_EQ(canvas.GetChild(0), &money);
  EXPECT_EQ(score.GetSiblingIndex(), 1);
  EXPECT_EQ(canvas.GetChild(5), nullptr);
  EXPECT_TRUE(canvas.Find("Money/Icon")->IsChildOf(canvas));
}

}  // namespace
