// OpenGL textures for sets of texture pixels (sprites, the glyph atlas, material textures),
// uploaded on first use and again when their revision grows. Textures unused for a while are
// deleted, so sprites that were unloaded do not pile up on the GPU.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

namespace engine {

struct TexturePixels;

class GlTextureCache {
 public:
  GlTextureCache() = default;
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The texture of `pixels` (a white pixel for none), repeating or clamped at its edges.
  GLuint Get(const TexturePixels* pixels, bool repeat);
  // Ends a frame: forgets textures not asked for in the last few hundred frames.
  void EndFrame();

 private:
  struct Entry {
    GLuint texture = 0;
    uint32_t revision = 0;
    uint64_t lastUsed = 0;
  };
  static GLuint Upload(const TexturePixels& pixels, bool repeat, GLuint reuse);

  std::unordered_map<uint64_t, Entry> entries_;
  GLuint white_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace engine
