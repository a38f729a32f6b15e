// The built-in meshes, made from code: a unit cube, a sphere and a capsule of diameter 1, a
// cylinder of diameter 1 and height 2, a 10 x 10 ground plane facing up and a 1 x 1 quad
// facing the camera (-z). All are centred on the origin. They load by resource path
// "Primitives/Cube", "Primitives/Sphere", ... and are shared like any other mesh asset.
#pragma once

#include "platform/data/EnumInfo.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <optional>
#include <string_view>

namespace engine {

enum class PrimitiveType { CUBE, SPHERE, CYLINDER, CAPSULE, PLANE, QUAD };
SS_ENUM(PrimitiveType, CUBE, SPHERE, CYLINDER, CAPSULE, PLANE, QUAD);

class PrimitiveMesh {
 public:
  static constexpr std::string_view PATH_PREFIX = "Primitives/";

  // "Primitives/Cube" for CUBE, and so on.
  static std::string PathOf(PrimitiveType type);
  // The kind named by a resource path ("Primitives/Sphere"), if it names one.
  static std::optional<PrimitiveType> FromPath(std::string_view path);

  // A new mesh of the kind.
  static std::unique_ptr<Mesh> Build(PrimitiveType type);
  static std::unique_ptr<Mesh> BuildCube();
  static std::unique_ptr<Mesh> BuildSphere(int segments = 24, int rings = 16);
  static std::unique_ptr<Mesh> BuildCylinder(int segments = 24);
  static std::unique_ptr<Mesh> BuildCapsule(int segments = 24, int capRings = 8);
  static std::unique_ptr<Mesh> BuildPlane(int cells = 10);
  static std::unique_ptr<Mesh> BuildQuad();
};

}  // namespace engine
