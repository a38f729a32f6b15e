// Keeps a stretched object's texture from looking stretched: the texture tiling of "_MainTex"
// grows with the object's x and z scale from a reference scale and tiling. In the game it sets
// the renderer's own material once when it first becomes active; in the level editor it keeps
// the shared material up to date while `previewUpdate` is on.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/render/MeshRenderer.h"

namespace game {

class KeepTiling : public engine::Component {
  SS_OBJECT(KeepTiling, engine::Component)

 public:
  KeepTiling() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  // The tiling for the object's current scale.
  engine::Vec2 GetTiling() const;
  // The editor's update while not playing.
  void EditorUpdate();

  float refScaleX = 1.0f;
  float refScaleZ = 1.0f;
  float refTilingX = 1.0f;
  float refTilingY = 1.0f;
  engine::Ref<engine::MeshRenderer> render;
  bool previewUpdate = true;

 protected:
  void OnStart() override;
};

}  // namespace game
