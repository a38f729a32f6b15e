// Triangle meshes: vertices, normals, texture coordinates, triangle indices and the box that
// holds them all. Meshes are shared assets: the built-in primitives under "Primitives/<Name>"
// (see PrimitiveMesh) and mesh files "<path>.json" of the form
//   {"type": "Mesh", "vertices": [[x, y, z], ...], "normals": [[x, y, z], ...],
//    "uvs": [[u, v], ...], "triangles": [i0, i1, i2, ...]}
// where normals and uvs are optional (missing normals are computed from the triangles).
// Triangles wind clockwise seen from their front (outside), in the engine's left-handed axes.
#pragma once

#include "platform/core/Bounds.h"
#include "platform/core/Object.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class PrimitiveType;

class Mesh : public Object {
  SS_OBJECT(Mesh, Object)

 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::vector<Vec3>& GetVertices() const { return vertices_; }
  const std::vector<Vec3>& GetNormals() const { return normals_; }
  const std::vector<Vec2>& GetUVs() const { return uvs_; }
  const std::vector<uint32_t>& GetIndices() const { return indices_; }
  size_t TriangleCount() const { return indices_.size() / 3; }

  // Replaces the geometry. Normals and uvs may be empty (normals are then computed, uvs
  // are zero); otherwise they need one entry per vertex. Indices out of range, or a count
  // that is not a multiple of three, are refused (logged) and leave the mesh as it was.
  bool SetData(std::vector<Vec3> vertices, std::vector<Vec3> normals, std::vector<Vec2> uvs,
               std::vector<uint32_t> indices);
  void Clear();

  // The box around all vertices, in the mesh's own axes.
  const Bounds& GetBounds() const { return bounds_; }
  void RecalculateBounds();
  // Smooth normals: each vertex gets the normalised sum of its triangles' face normals.
  void RecalculateNormals();

  // Grows by one on every change, so a renderer knows when to upload the mesh again.
  uint32_t Revision() const { return revision_; }

  // The shared built-in mesh of this kind for the running engine (never none).
  static Mesh* Primitive(PrimitiveType type);

 private:
  std::string name_;
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<uint32_t> indices_;
  Bounds bounds_;
  uint32_t revision_ = 0;
};

}  // namespace engine
