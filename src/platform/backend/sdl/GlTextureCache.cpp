// Uploading texture pixels and evicting unused textures.
#include "platform/backend/sdl/GlTextureCache.h"

#include "platform/render/ui/TexturePixels.h"

namespace engine {

namespace {
// Get finds or creates the entry for a pixel set and wrap mode, sends the pixels to the GPU
// through Upload when the entry is new or its revision differs, and stamps it with the current
// frame. EndFrame advances that frame count and deletes entries whose stamp is too old, so it
// belongs after the frame's Get calls.
constexpr uint64_t kUnusedFrames = 600;
}

GlTextureCache::~GlTextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
  if (white_) glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::Upload(const TexturePixels& pixels, bool repeat, GLuint reuse) {
  GLuint texture = reuse;
  if (!texture) glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  bool single = pixels.channels == 1;
  // Rows are tightly packed. With GL's default alignment of 4, a one-channel row 5 pixels wide
  // would be read as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, pixels.width, pixels.height, 0, single ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, pixels.pixels.data());
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint filter = pixels.smooth ? GL_LINEAR : GL_NEAREST;
  // The glyph atlas is a distance field read at every size: no mipmaps, plain smoothing.
  bool mipmaps = !single && pixels.smooth && pixels.mipmaps;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

GLuint GlTextureCache::Get(const TexturePixels* pixels, bool repeat) {
  if (!pixels || pixels->pixels.empty()) {
    if (!white_) {
      TexturePixels white;
      white.width = white.height = 1;
      white.pixels = {255, 255, 255, 255};
      white_ = Upload(white, false, 0);
    }
    return white_;
  }
  // Wrapping is state of the texture itself, so each mode needs its own: id 7 gives key 14 clamped
  // and 15 repeating.
  uint64_t key = pixels->id * 2 + (repeat ? 1 : 0);
  Entry& entry = entries_[key];
  if (!entry.texture || entry.revision != pixels->revision) {
    entry.texture = Upload(*pixels, repeat, entry.texture);
    entry.revision = pixels->revision;
  }
  entry.lastUsed = frame_;
  return entry.texture;
}

void GlTextureCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Last used in frame 10, a texture goes once frame_ reaches 611. The white pixel is outside
    // entries_ and stays.
    if (frame_ - it->second.lastUsed > kUnusedFrames) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
