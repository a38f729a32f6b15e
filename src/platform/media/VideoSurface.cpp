// The video frame as a textured quad.
#include "platform/media/VideoSurface.h"

#include "platform/data/FieldVisitor.h"

namespace engine {

SS_DEFINE_TYPE(VideoSurface);

void VideoSurface::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("player", player);
}

const TexturePixels* VideoSurface::GetTexture() const {
  const VideoPlayer* source = player.Get();
  return source ? source->GetFrame() : nullptr;
}

void VideoSurface::Populate(UiMesh& mesh, const Rect& rect) {
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  // Frames are stored top row first.
  mesh.AddQuad(rect.Min(), rect.Max(), {0.0f, 1.0f}, {1.0f, 0.0f});
}

}  // namespace engine
