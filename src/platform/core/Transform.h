// Position, rotation and scale of a scene object relative to its parent, with the world values
// derived on demand and cached until the object or one of its ancestors moves. The world
// rotation is kept apart from the matrices: a move or a resize leaves it as it was, so reading
// it after a move works out no matrix, and working out a matrix leaves the rotation until it is
// read. The world position read while the matrix is stale is worked out alone, from the
// parent's matrix, to the same bits as the matrix would give. The hierarchy
// itself (parent, children) is owned by GameObject; Transform offers it in transform terms.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Mat4.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

#include <cstdint>
#include <string_view>

namespace engine {

class Transform : public Component {
  SS_OBJECT(Transform, Component)

 public:
  Transform();

  Vec3 GetLocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat GetLocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 GetLocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  Vec3 GetLocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  void SetLocalPositionAndRotation(Vec3 p, Quat q);
  // Takes another transform's local placement bit for bit (copies of a built template).
  void CopyLocalPlacement(const Transform& from);

  Vec3 GetPosition() const;
  void SetPosition(Vec3 p);
  Quat GetRotation() const;
  void SetRotation(Quat q);
  Vec3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q);
  // The world scale, exact when no ancestor combines rotation with non-uniform scale.
  Vec3 GetLossyScale() const;

  Vec3 Forward() const { return GetRotation() * Vec3::Forward(); }
  Vec3 Right() const { return GetRotation() * Vec3::Right(); }
  Vec3 Up() const { return GetRotation() * Vec3::Up(); }

  const Mat4& LocalToWorld() const {
    EnsureWorld();
    return localToWorld_;
  }
  // Changes whenever the world placement is worked out anew (this object or an ancestor
  // moved), so a cache of something placed with the object knows when to refresh.
  uint32_t WorldVersion() const {
    EnsureWorld();
    return worldVersion_;
  }
  const Mat4& WorldToLocal() const;
  Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().MultiplyPoint3x4(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocal().MultiplyPoint3x4(p); }
  Vec3 TransformDirection(Vec3 d) const { return GetRotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return Inverse(GetRotation()) * d; }
  Vec3 TransformVector(Vec3 v) const { return LocalToWorld().MultiplyVector(v); }
  Vec3 InverseTransformVector(Vec3 v) const { return WorldToLocal().MultiplyVector(v); }

  // Hierarchy, in transform terms.
  Transform* GetParent() const;
  // Moves under `parent` (none: the scene root); keeps the world placement when asked.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int GetChildCount() const;
  Transform* GetChild(int index) const;
  // A descendant by slash path of names ("Canvas/Score"), or none.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class GameObject;
  friend class Scene;

  // The world placement of this transform and its descendants is stale, rotation included.
  void MarkDirty();
  // The same, but for the world rotation when `turned` is false (a move or a resize).
  void MarkStale(bool turned);
  // Moved or resized, not turned.
  void Moved();
  // Checked where it is asked (the physics step asks for every volume, every step); the
  // matrices are worked out in BuildWorld.
  void EnsureWorld() const {
    if (worldDirty_) BuildWorld();
  }
  void BuildWorld() const;
  void EnsureRotation() const;
  static Vec3 PlacedByParent(const Mat4& parent, Vec3 localPosition);

  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();

  mutable Mat4 localToWorld_;
  mutable Mat4 worldToLocal_;
  mutable Quat worldRotation_;
  // The world position alone, read while the matrix is stale (see GetPosition).
  mutable Vec3 worldPosition_;
  mutable bool worldDirty_ = true;
  mutable bool positionDirty_ = true;
  mutable bool rotationDirty_ = true;
  mutable bool inverseDirty_ = true;
  mutable uint32_t worldVersion_ = 0;
};

}  // namespace engine
