// Local and world placement with cached matrices, and the hierarchy in transform terms.
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <cmath>
#include <limits>

namespace engine {

// Holds the local position, rotation and scale as the source values and derives the world matrix,
// its inverse, the world rotation and the world position from them on demand, each with its own
// stale flag. Local setters store a value and mark the subtree stale; getters climb to the parent
// first and rebuild just what was asked for. World setters convert into the parent's space and
// then go through the local setters. SetParent moves ownership between child lists and the scene's
// roots, then settles placement and activity.
SS_DEFINE_TYPE(Transform);

Transform::Transform() { receivesFrameUpdates_ = false; }

void Transform::MarkDirty() {
  // Forced: the walk below stops at transforms that are stale already.
  worldDirty_ = false;
  rotationDirty_ = false;
  MarkStale(true);
}

void Transform::MarkStale(bool turned) {
  // A stale transform always has stale descendants, so the walk can stop there. A transform
  // whose position alone was read while stale is not stale through and through.
  if (worldDirty_ && positionDirty_ && (rotationDirty_ || !turned)) return;
  worldDirty_ = true;
  positionDirty_ = true;
  inverseDirty_ = true;
  if (turned) rotationDirty_ = true;
  for (const auto& child : gameObject().children_) child->transform_->MarkStale(turned);
}

// Position and scale play no part in EnsureRotation, so the cached rotations of the subtree are
// left valid. Clearing worldDirty_ keeps the walk from stopping at this transform.
void Transform::Moved() {
  worldDirty_ = false;
  MarkStale(false);
}

void Transform::BuildWorld() const {
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  const GameObject* parent = gameObject().parent_;
  if (parent) {
    const Transform& p = *parent->transform_;
    // The parent's matrix must be fresh before it is multiplied, so the rebuild climbs as far as
    // the first ancestor that is up to date.
    p.EnsureWorld();
    localToWorld_ = p.localToWorld_ * local;
  } else {
    localToWorld_ = local;
  }
  worldDirty_ = false;
  inverseDirty_ = true;
  ++worldVersion_;
}

void Transform::EnsureRotation() const {
  if (!rotationDirty_) return;
  const GameObject* parent = gameObject().parent_;
  if (parent) {
    const Transform& p = *parent->transform_;
    p.EnsureRotation();
    // Built from rotations alone, so scale and mirroring in the matrices cannot distort it.
    // Normalizing stops rounding errors from growing down a deep hierarchy.
    worldRotation_ = Normalize(p.worldRotation_ * localRotation_);
  } else {
    worldRotation_ = Normalize(localRotation_);
  }
  rotationDirty_ = false;
}

const Mat4& Transform::WorldToLocal() const {
  // This comes first because the inverse is taken from localToWorld_; inverting a stale matrix
  // would clear the flag on a wrong result.
  EnsureWorld();
  if (inverseDirty_) {
    worldToLocal_ = Inverse(localToWorld_);
    inverseDirty_ = false;
  }
  return worldToLocal_;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Moved();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = Normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Moved();
}

void Transform::SetLocalPositionAndRotation(Vec3 p, Quat q) {
  localPosition_ = p;
  localRotation_ = Normalize(q);
  MarkDirty();
}

void Transform::CopyLocalPlacement(const Transform& from) {
  localPosition_ = from.localPosition_;
  localRotation_ = from.localRotation_;
  localScale_ = from.localScale_;
  worldDirty_ = false;
  MarkDirty();
}

// A fresh matrix already holds the answer. Otherwise the position alone is worked out from the
// parent's matrix and cached, while this transform's own matrix stays stale and is not built.
Vec3 Transform::GetPosition() const {
  if (!worldDirty_) return localToWorld_.GetTranslation();
  if (positionDirty_) {
    const GameObject* parent = gameObject().parent_;
    worldPosition_ = parent ? PlacedByParent(parent->transform_->LocalToWorld(), localPosition_) : localPosition_;
    positionDirty_ = false;
  }
  return worldPosition_;
}

// The translation column of parent * TRS(p, ...), summed as the matrix product sums it (from
// zero, column by column), so it is the same to the bit as the full matrix's.
Vec3 Transform::PlacedByParent(const Mat4& parent, Vec3 p) {
  // Elements 12 to 14 hold the translation. With a parent at (10, 0, 0), unrotated and scaled by
  // 2, the point (1, 2, 3) gives (2 + 10, 4, 6) = (12, 4, 6).
  const auto& m = parent.m;
  auto row = [&](size_t r) { return 0.0f + m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r] * 1.0f; };
  return {row(0), row(1), row(2)};
}

void Transform::SetPosition(Vec3 p) {
  Transform* parent = GetParent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

Quat Transform::GetRotation() const {
  EnsureRotation();
  return worldRotation_;
}

void Transform::SetRotation(Quat q) {
  Transform* parent = GetParent();
  // World rotation is parent * local, so the local part is the parent's inverse times the target:
  // under a parent turned 90 degrees about y, a target of 120 gives a local turn of 30.
  SetLocalRotation(parent ? Inverse(parent->GetRotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  Transform* parent = GetParent();
  if (parent) {
    // Both values are converted before either is stored, and the subtree is marked once instead of
    // twice.
    SetLocalPositionAndRotation(parent->InverseTransformPoint(p), Inverse(parent->GetRotation()) * q);
  } else {
    SetLocalPositionAndRotation(p, q);
  }
}

Vec3 Transform::GetLossyScale() const {
  const Mat4& m = LocalToWorld();
  Vec3 c0{m.At(0, 0), m.At(1, 0), m.At(2, 0)};
  Vec3 c1{m.At(0, 1), m.At(1, 1), m.At(2, 1)};
  Vec3 c2{m.At(0, 2), m.At(1, 2), m.At(2, 2)};
  // Undo the rotation so that mirrored axes keep their sign.
  Quat inv = Inverse(GetRotation());
  // A local x scale of -2 turned 180 degrees about y gives the column (2, 0, 0); turning it back
  // gives -2, where its length would give 2. Shear from an unevenly scaled, rotated parent is
  // dropped.
  return {(inv * c0).x, (inv * c1).y, (inv * c2).z};
}

Transform* Transform::GetParent() const {
  GameObject* p = gameObject().parent_;
  return p ? p->transform_ : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject& self = gameObject();
  GameObject* newParent = parent ? &parent->gameObject() : nullptr;
  SS_ASSERT(newParent != &self && !(parent && parent->IsChildOf(*this)), "cannot parent an object under itself");
  // Read before detaching, while the old parent still defines the world placement.
  Vec3 worldPos = GetPosition();
  Quat worldRot = GetRotation();
  Vec3 worldScale = GetLossyScale();

  std::unique_ptr<GameObject> owned;
  if (self.parent_) {
    owned = self.parent_->DetachChild(&self);
  } else {
    SS_ASSERT(self.scene_ != nullptr, "a loose root is owned by its builder and cannot be moved");
    owned = self.scene_->DetachRoot(&self);
  }
  Scene* scene = self.scene_;
  if (newParent) {
    newParent->AttachChild(std::move(owned), newParent->children_.size());
  } else {
    scene->AttachRoot(std::move(owned));
  }
  MarkDirty();
  if (worldPositionStays) {
    SetPositionAndRotation(worldPos, worldRot);
    Vec3 parentScale = parent ? parent->GetLossyScale() : Vec3::One();
    // A local scale is the world scale over the parent's, per axis: 6 under a parent of 3 becomes
    // 2. For a parent axis near zero the world value is used as it is, which avoids dividing by
    // zero.
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
    SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)});
  }
  // Activity comes after placement, so code run by enabling finds the object where it will stay.
  bool parentActive = newParent ? newParent->GetActiveInHierarchy() : true;
  if (self.live_) {
    self.RefreshActiveInHierarchy(parentActive);
  } else {
    self.ResetActiveInHierarchy(parentActive);
    if (newParent && newParent->live_) {
      self.CreateAll(*newParent->scene_);
      self.EnableAll();
    }
  }
}

int Transform::GetChildCount() const { return static_cast<int>(gameObject().children_.size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject().children_;
  if (index < 0 || static_cast<size_t>(index) >= children.size()) return nullptr;
  return children[static_cast<size_t>(index)]->transform_;
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* found = gameObject().FindChild(path);
  return found ? found->transform_ : nullptr;
}

int Transform::GetSiblingIndex() const {
  const GameObject& self = gameObject();
  // A root's siblings are the scene's roots, so a root must belong to a scene here.
  const auto& siblings = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == &self) return static_cast<int>(i);
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject& self = gameObject();
  auto& siblings = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
  size_t from = static_cast<size_t>(GetSiblingIndex());
  // The index counts after the removal, so it is the final place: moving A to 2 in [A, B, C, D]
  // leaves [B, C, D], then [B, C, A, D]. Clamping lets SetAsLastSibling pass the largest int.
  size_t to = static_cast<size_t>(Clamp(index, 0, static_cast<int>(siblings.size()) - 1));
  if (from == to) return;
  auto moving = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(moving));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

// The walk starts at this object, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const GameObject* o = &gameObject(); o; o = o->parent_) {
    if (o == &ancestor.gameObject()) return true;
  }
  return false;
}

}  // namespace engine
