// Reading sprites from image files, and their resource loader.
#include "platform/render/ui/Sprite.h"

#include "platform/core/Log.h"
#include "platform/data/Resources.h"

#include <stb_image.h>

namespace engine {

// Turns PNG files or raw RGBA bytes into sprites. The registrar ties FromFile to ".png" when
// static objects are initialised; FromFile decodes the image, flips its rows and passes the pixels
// to FromPixels, which checks the dimensions and fills the sprite.
SS_DEFINE_TYPE(Sprite);

namespace {

const LoaderRegistrar spriteLoader(Sprite::StaticType(), ".png",
                                   [](const std::string& file, std::string_view) -> std::unique_ptr<Object> {
                                     return Sprite::FromFile(file);
                                   });

}  // namespace

std::unique_ptr<Sprite> Sprite::FromFile(const std::string& file) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 4 asks stb_image for four channels whatever the file holds, so the row arithmetic
  // can count on 4 bytes a pixel.
  unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!data) {
    Log::Error(Format("[UI] The image {0} cannot be read: {1}", file, stbi_failure_reason()));
    return nullptr;
  }
  // Files list the top row first; textures here start at the bottom.
  size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> rgba(rowBytes * static_cast<size_t>(height));
  for (int row = 0; row < height; ++row) {
    // With three rows, row 0 is copied from file row 2 and row 2 from file row 0.
    const unsigned char* from = data + static_cast<size_t>(height - 1 - row) * rowBytes;
    std::copy(from, from + rowBytes, rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * rowBytes));
  }
  stbi_image_free(data);
  return FromPixels(width, height, std::move(rgba));
}

std::unique_ptr<Sprite> Sprite::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
  // The sign tests come first, since a negative value would turn into a huge size_t. Widening
  // before multiplying keeps the product out of int range limits.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return nullptr;
  }
  auto sprite = std::make_unique<Sprite>();
  sprite->pixels_.width = width;
  sprite->pixels_.height = height;
  sprite->pixels_.channels = 4;
  sprite->pixels_.pixels = std::move(rgba);
  sprite->pixels_.revision = 1;
  return sprite;
}

}  // namespace engine
