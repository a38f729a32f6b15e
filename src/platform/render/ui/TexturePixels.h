// Pixels that a graphic draws with (a sprite's image, the font's glyph atlas), kept on the
// CPU so the headless build has them too. The window's renderer uploads them once per
// revision, keyed by an id that no other set of pixels in the process shares.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct TexturePixels {
  TexturePixels();

  int width = 0;
  int height = 0;
  // 4: RGBA, 1: a single channel (the font's distance field).
  int channels = 4;
  std::vector<uint8_t> pixels;
  // Grows whenever the pixels change.
  uint32_t revision = 0;
  uint64_t id = 0;
  // Sprites are smoothed; a pixel-art sprite could turn it off.
  bool smooth = true;
  // Smoothed pixels are drawn with mipmaps, unless they change every few frames (a video's
  // picture), where making the mipmaps would cost more than they give.
  bool mipmaps = true;
};

}  // namespace engine
