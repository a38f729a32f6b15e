// The base of all street content: says what kind of content its scene object is. The runner's
// contact handling finds the nearest street object on a touched object or above it and acts by
// its kind. Each kind's component sets its own kind as the default; the data may say otherwise,
// but the kind must match the component.
#pragma once

#include "game/street/StreetType.h"
#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"

namespace game {

class StreetObject : public engine::Component {
  SS_OBJECT(StreetObject, engine::Component)

 public:
  StreetObject() { receivesFrameUpdates_ = false; }
  explicit StreetObject(StreetType type) : streetType(type) { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  StreetType GetStreetType() const { return streetType; }

  // The street object on `object` or, failing that, on its nearest ancestor that has one.
  static StreetObject* FindOn(const engine::GameObject& object);

  StreetType streetType = StreetType::HUMAN;

 protected:
  // Level tools that size a trigger volume to the content's models: the box in `box`, added to
  // this object as a trigger when missing, and the world box around the mesh renderers of this
  // object and its active descendants (false when there is none).
  engine::BoxCollider& EnsureTriggerBox(engine::Ref<engine::BoxCollider>& box);
  bool GetModelBounds(engine::Bounds& out) const;
};

}  // namespace game
