// Quads for user-interface geometry.
#include "platform/render/ui/UiMesh.h"

namespace engine {

UiVertex* UiMesh::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax) {
  Vec2 centre = (min + max) * 0.5f;
  Vec2 half = (max - min) * 0.5f;
  // Bottom left, top left, top right, bottom right.
  const Vec2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
  const Vec2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
  size_t first = vertices_.size();
  for (int i = 0; i < 4; ++i) {
    UiVertex v;
    v.position = {corners[i].x, corners[i].y, 0.0f};
    v.uv = uvs[i];
    v.local = corners[i] - centre;
    v.halfSize = half;
    vertices_.push_back(v);
  }
  return &vertices_[first];
}

}  // namespace engine
