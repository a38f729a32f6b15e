// Shows a video player's current frame on the screen canvas (the cross-promotion button's
// picture). Until the player has a frame (headless, or before the first one is decoded) it
// draws its plain colour.
#pragma once

#include "platform/core/Ref.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/ui/Graphic.h"

namespace engine {

class VideoSurface : public Graphic {
  SS_OBJECT(VideoSurface, Graphic)

 public:
  void Fields(FieldVisitor& v) override;
  const TexturePixels* GetTexture() const override;

  // Designer data.
  Ref<VideoPlayer> player;

 protected:
  void Populate(UiMesh& mesh, const Rect& rect) override;
  bool MeshInputsChanged() const override { return false; }
  void RememberMeshInputs() override {}
};

}  // namespace engine
