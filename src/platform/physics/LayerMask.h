// A set of the 32 object layers (GameObject::GetLayer), for ray casts and designer fields.
// In data it is written as the list of its layer numbers: {"layers": [8, 9]}.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

class FieldVisitor;

struct LayerMask {
  static constexpr int kLayerCount = 32;

  uint32_t bits = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t layerBits) : bits(layerBits) {}

  static constexpr LayerMask All() { return LayerMask(0xffffffffu); }
  static constexpr LayerMask None() { return LayerMask(); }
  // The mask of the given layers; numbers outside 0..31 are left out.
  static LayerMask Of(std::initializer_list<int> layers);

  // False for a layer number outside 0..31.
  bool Contains(int layer) const;
  std::vector<int> Layers() const;

  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits | o.bits); }
  constexpr bool operator==(const LayerMask&) const = default;

  void Fields(FieldVisitor& v);
};

}  // namespace engine
