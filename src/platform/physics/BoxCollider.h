// A box volume: a centre and a size in the object's frame, turned and scaled with the object.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  SS_OBJECT(BoxCollider, Collider)

 public:
  BoxCollider() = default;

  Vec3 GetSize() const { return size_; }
  void SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
  }

  VolumeShape GetWorldShape() const override;
  void Fields(FieldVisitor& v) override;

 private:
  Vec3 size_ = Vec3::One();
};

}  // namespace engine
