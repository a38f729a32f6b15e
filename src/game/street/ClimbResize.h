// A stretchable climb: a start piece, a middle piece repeated along the climb and an end
// piece. A level tool makes ten hidden copies of the middle piece once; the layout then shows
// as many as the designer's length asks for and moves the middle and end pieces to the far end.
// Level editor only; nothing here runs in the game.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

#include <vector>

namespace game {

class ClimbResize : public engine::Component {
  SS_OBJECT(ClimbResize, engine::Component)

 public:
  static constexpr int MID_COPY_COUNT = 10;

  ClimbResize() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  // Makes the ten copies of the middle piece, replacing any made before.
  void MidCreate();
  // The layout for the current length; run whenever a value changes in the editor.
  void OnValidate();

  float length = 1.0f;
  engine::Ref<engine::MeshRenderer> startRender;
  engine::Ref<engine::MeshRenderer> midRender;
  engine::Ref<engine::MeshRenderer> endRender;
  std::vector<engine::Ref<engine::GameObject>> midDup;

 private:
  // The middle piece's depth along its own z axis.
  float MidDepth() const;
};

}  // namespace game
