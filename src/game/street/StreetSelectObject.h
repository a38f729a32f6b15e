// One glass pane of a select gate, a street object of its own. When the runner runs into it the
// contact handling raises the pane's enter event, which the level designer binds to the gate's
// Select, with the pane as the argument.
#pragma once

#include "game/street/StreetObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ui/UiEvent.h"

#include <vector>

namespace game {

class StreetSelectObject : public StreetObject {
  SS_OBJECT(StreetSelectObject, StreetObject)

 public:
  // The pane's enter event: calls bound in the stage data ({"target", "component", "method"},
  // the method registered with SS_BIND_METHOD_ARG) that receive the entered pane.
  class StreetSplitAreaEnterEvent {
   public:
    void Invoke(StreetSelectObject& area) const;
    bool IsBound() const { return !calls.empty(); }
    void Fields(engine::FieldVisitor& v);

    std::vector<engine::UiEvent::PersistentCall> calls;
  };

  StreetSelectObject() : StreetObject(StreetType::SELECT) {}

  void Fields(engine::FieldVisitor& v) override;

  // Level tool: sizes the pane's trigger volume to its models, adding one when missing.
  void AutoColliderSize();

  engine::Ref<engine::BoxCollider> boxCol;
  StreetSplitAreaEnterEvent onEnterEvent;
};

}  // namespace game
