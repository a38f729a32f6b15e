// The geometry of one graphic, in its own units: quads of four vertices, each quad two
// triangles. Beside position and texture coordinates a vertex carries what the user-interface
// shader needs to cut a shape (rounded box, circle, star), fill part of it, or read a glyph
// from the font's distance field with an outline.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

#include <cstdint>
#include <vector>

namespace engine {

// How the fragment shader treats a quad.
enum class UiShapeKind : int { RECT = 0, ROUNDED_RECT = 1, CIRCLE = 2, STAR = 3, GLYPH = 4 };

struct UiVertex {
  Vec3 position;
  Vec2 uv;
  // Multiplied by the graphic's colour when drawn.
  Color color = Color::White();
  // A glyph's outline colour; its alpha is multiplied by the graphic's.
  Color outline = Color::Clear();
  // Position relative to the shape's centre and the shape's half size, in element units.
  Vec2 local;
  Vec2 halfSize;
  float kind = 0.0f;
  // Rounded box: corner radius. Glyph: outline width in distance-field units (0 to 0.5).
  float radius = 0.0f;
  // Part of the shape shown by a radial fill, 0 to 1 (1: all).
  float fill = 1.0f;
  float unused = 0.0f;
};

class UiMesh {
 public:
  void Clear() { vertices_.clear(); }
  // A quad from `min` to `max` in element units with texture coordinates `uvMin` to `uvMax`.
  // Returns its first vertex, so the caller can set what else its four vertices carry.
  UiVertex* AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax);
  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  std::vector<UiVertex>& Vertices() { return vertices_; }
  size_t QuadCount() const { return vertices_.size() / 4; }
  bool Empty() const { return vertices_.empty(); }

 private:
  std::vector<UiVertex> vertices_;
};

}  // namespace engine
