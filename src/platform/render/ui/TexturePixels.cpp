// Process-wide ids for sets of texture pixels.
#include "platform/render/ui/TexturePixels.h"

namespace engine {

namespace {
uint64_t nextId = 1;
}

TexturePixels::TexturePixels() : id(nextId++) {}

}  // namespace engine
