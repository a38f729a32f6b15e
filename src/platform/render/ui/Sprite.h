// An image for the user interface, read from a PNG under assets/ by resource path ("UI/Coin"
// is assets/UI/Coin.png) with stb_image. Its pixels stay on the CPU (bottom row first) so
// headless runs can measure it; the window's renderer uploads them.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Vec2.h"
#include "platform/render/ui/TexturePixels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite : public Object {
  SS_OBJECT(Sprite, Object)

 public:
  Sprite() = default;

  // The image in `file`, or none (logged) when it cannot be read.
  static std::unique_ptr<Sprite> FromFile(const std::string& file);
  // A sprite from RGBA pixels, bottom row first; none when the sizes do not match.
  static std::unique_ptr<Sprite> FromPixels(int width, int height, std::vector<uint8_t> rgba);

  int GetWidth() const { return pixels_.width; }
  int GetHeight() const { return pixels_.height; }
  Vec2 GetSize() const { return {static_cast<float>(pixels_.width), static_cast<float>(pixels_.height)}; }
  const TexturePixels& GetPixels() const { return pixels_; }

 private:
  TexturePixels pixels_;
};

}  // namespace engine
