// Transforms: world and local values, rotations after moves, re-parenting, paths and sibling order.
#include "platform/engine/Engine.h"
#include "support/EngineTest.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

// A position read while the matrices are stale is worked out alone; it must be the matrix's
// own translation to the bit, and must follow moves made above it after the read.
TEST_F(TransformTest, APositionReadAloneIsTheMatrixTranslationAndFollowsLaterMovesAbove) {
  Transform& root = Make("root");
  Transform& middle = Make("middle", &root);
  Transform& leaf = Make("leaf", &middle);
  root.SetPositionAndRotation({0.1f, -2.3f, 7.7f}, Quat::Euler(13, 71, -29));
  middle.SetLocalScale({1.3f, 0.7f, 2.9f});
  middle.SetLocalPosition({-3.3f, 0.9f, 1.1f});
  const std::vector<std::function<void()>> moves = {
      [&] {
        leaf.SetLocalPosition({0.37f, -1.9f, 5.3f});
      },
      [&] {
        middle.SetLocalEulerAngles({-41, 7, 88});
      },
      [&] {
        root.SetPosition({-0.3f, 11.1f, -6.6f});
      },
      [&] {
        middle.SetLocalScale({-0.5f, 3.1f, 0.3f});
      },
  };
  for (size_t i = 0; i < moves.size(); ++i) {
    SCOPED_TRACE(i);
    moves[i]();
    // Read alone, then read again after a move above: the second read must see the move.
    Vec3 alone = leaf.GetPosition();
    Vec3 fromMatrix = leaf.LocalToWorld().GetTranslation();
    EXPECT_EQ(alone.x, fromMatrix.x);
    EXPECT_EQ(alone.y, fromMatrix.y);
    EXPECT_EQ(alone.z, fromMatrix.z);
    (void)leaf.GetPosition();
    root.SetPosition(root.GetPosition() + Vec3{1, 0, 0});
    ExpectNear(leaf.GetPosition(), fromMatrix + Vec3{1, 0, 0});
    // Stale and read alone one level down, then the level above moves.
    middle.SetLocalPosition(middle.GetLocalPosition() + Vec3{0, 0, 1});
    Vec3 before = leaf.GetPosition();
    middle.SetLocalPosition(middle.GetLocalPosition() + Vec3{0, 0, -1});
    EXPECT_NE(leaf.GetPosition().z, before.z);
    ExpectNear(leaf.GetPosition(), leaf.LocalToWorld().GetTranslation());
  }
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
