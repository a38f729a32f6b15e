// Layer sets and their data form.
#include "platform/physics/LayerMask.h"

#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/data/FieldVisitor.h"

namespace engine {

namespace {
// Converts between layer numbers and the bits of a mask; numbers are range-checked before Bit
// shifts by them, as shifting a 32-bit value by 32 or more is undefined.
bool IsLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }
uint32_t Bit(int layer) { return 1u << static_cast<uint32_t>(layer); }
}  // namespace

LayerMask LayerMask::Of(std::initializer_list<int> layers) {
  LayerMask mask;
  for (int layer : layers) {
    if (IsLayer(layer)) mask.bits |= Bit(layer);
  }
  return mask;
}

bool LayerMask::Contains(int layer) const { return IsLayer(layer) && (bits & Bit(layer)) != 0; }

std::vector<int> LayerMask::Layers() const {
  std::vector<int> layers;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (Contains(layer)) layers.push_back(layer);
  }
  return layers;
}

// The mask goes through the visitor as a list and is rebuilt from what the visitor leaves there:
// {8, 9} gives 0x100 | 0x200 = 0x300.
void LayerMask::Fields(FieldVisitor& v) {
  std::vector<int> layers = Layers();
  v("layers", layers);
  // Cleared first, or layers no longer in the list would stay set.
  bits = 0;
  for (int layer : layers) {
    if (IsLayer(layer)) {
      bits |= Bit(layer);
    } else {
      Log::Warning(Format("[Physics] layer {0} is outside 0 to 31 and is left out of the mask", layer));
    }
  }
}

}  // namespace engine
