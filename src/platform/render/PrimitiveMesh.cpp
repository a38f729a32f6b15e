// The built-in meshes. Every face is laid out as bottom-left, top-left, top-right,
// bottom-right as seen from outside, which is clockwise from the front.
#include "platform/render/PrimitiveMesh.h"

#include "platform/core/MathUtil.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace engine {

namespace {

// Builds the six built-in meshes in code and translates between their kinds and resource paths.
// Each build function fills a Builder with vertices and triangles, from flat faces, a grid or
// rings turned around the vertical axis, and Finish hands the lists to a Mesh named by its path.
// The names here are indexed by the value of PrimitiveType, so their order must match that enum;
// the build functions use the same positions.
constexpr std::array<std::string_view, 6> kNames = {"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"};

// Gathers one mesh. Add gives every vertex its own normal and uv, so the lists stay equally long
// as SetData requires. Finish moves them out, so a builder serves for a single mesh.
struct Builder {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;

  uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
    vertices.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  // Corners bottom-left, top-left, top-right, bottom-right seen from the front.
  void Quad(uint32_t bl, uint32_t tl, uint32_t tr, uint32_t br) {
    Triangle(bl, tl, tr);
    Triangle(bl, tr, br);
  }
  // A flat square face with outward normal `n`, `up` and `right` as half edges seen from outside.
  void Face(Vec3 centre, Vec3 n, Vec3 up) {
    // With a unit normal at right angles to `up`, this has the length of `up`, which makes the
    // face square. For n = (0, 0, -1) and up = (0, 0.5, 0) it is (0.5, 0, 0), the right-hand side
    // for a viewer looking along +z.
    Vec3 right = Cross(n, up);
    uint32_t bl = Add(centre - right - up, n, {0, 0});
    uint32_t tl = Add(centre - right + up, n, {0, 1});
    uint32_t tr = Add(centre + right + up, n, {1, 1});
    uint32_t br = Add(centre + right - up, n, {1, 0});
    Quad(bl, tl, tr, br);
  }
  std::unique_ptr<Mesh> Finish(std::string_view name) {
    auto mesh = std::make_unique<Mesh>(std::string(PrimitiveMesh::PATH_PREFIX) + std::string(name));
    mesh->SetData(std::move(vertices), std::move(normals), std::move(uvs), std::move(indices));
    return mesh;
  }
};

// One ring of a solid of revolution: its height, radius and the normal's vertical part.
struct Ring {
  float y;
  float radius;
  float normalY;
  // Horizontal part of the normal, pointing away from the axis.
  float normalRadial;
  float v;
};

// Joins consecutive rings around the vertical axis; `segments` slices, with a seam column
// doubled so the texture wraps once.
void Revolve(Builder& b, const std::vector<Ring>& rings, int segments) {
  // Indices are counted from here, so the builder may already hold other vertices.
  uint32_t first = static_cast<uint32_t>(b.vertices.size());
  uint32_t columns = static_cast<uint32_t>(segments) + 1;
  for (const Ring& ring : rings) {
    for (int j = 0; j <= segments; ++j) {
      float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      float s = std::sin(phi), c = std::cos(phi);
      b.Add({ring.radius * s, ring.y, ring.radius * c},
            Normalize(Vec3{ring.normalRadial * s, ring.normalY, ring.normalRadial * c}),
            {static_cast<float>(j) / static_cast<float>(segments), ring.v});
    }
  }
  for (uint32_t i = 0; i + 1 < rings.size(); ++i) {
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      uint32_t a = first + i * columns + j;  // lower ring, this slice
      uint32_t d = a + 1;                    // lower ring, next slice (to the left seen from outside)
      // The angle grows from +z towards +x, which is leftwards from outside, so the next slice
      // supplies the left corners. With 4 slices there are 5 columns, and the first quad is (1, 6,
      // 5, 0).
      b.Quad(d, d + columns, a + columns, a);
    }
  }
}

// Adds its own rim instead of sharing the side's vertices, because the flat normal differs from
// the side's and the edge must stay sharp. The lower cap swaps two corners of each triangle so
// that it faces down.
void Cap(Builder& b, float y, float radius, int segments, bool up) {
  Vec3 n = up ? Vec3::Up() : Vec3::Down();
  uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(b.vertices.size());
  for (int j = 0; j <= segments; ++j) {
    float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
    float s = std::sin(phi), c = std::cos(phi);
    b.Add({radius * s, y, radius * c}, n, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
    if (up) {
      b.Triangle(centre, first + j, first + j + 1);
    } else {
      b.Triangle(centre, first + j + 1, first + j);
    }
  }
}

// A ring of a sphere of radius r at latitude `lat` (radians), raised by `lift`.
Ring SphereRing(float r, float lat, float lift, float v) {
  // On a sphere the normal is the direction from its centre, so the sine and cosine of the
  // latitude serve for both position and normal; `lift` moves only the position.
  return {lift + r * std::sin(lat), r * std::cos(lat), std::sin(lat), std::cos(lat), v};
}

}  // namespace

std::string PrimitiveMesh::PathOf(PrimitiveType type) {
  return std::string(PATH_PREFIX) + std::string(kNames[static_cast<size_t>(type)]);
}

// The reverse of PathOf, matching the whole name and its case. The prefix test must come first: on
// a path shorter than the prefix, the second substr would throw.
std::optional<PrimitiveType> PrimitiveMesh::FromPath(std::string_view path) {
  if (path.substr(0, PATH_PREFIX.size()) != PATH_PREFIX) return std::nullopt;
  std::string_view name = path.substr(PATH_PREFIX.size());
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<PrimitiveType>(i);
  }
  return std::nullopt;
}

std::unique_ptr<Mesh> PrimitiveMesh::Build(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::CUBE: return BuildCube();
    case PrimitiveType::SPHERE: return BuildSphere();
    case PrimitiveType::CYLINDER: return BuildCylinder();
    case PrimitiveType::CAPSULE: return BuildCapsule();
    case PrimitiveType::PLANE: return BuildPlane();
    case PrimitiveType::QUAD: return BuildQuad();
  }
  // Reached only by a value outside the enum.
  return BuildCube();
}

// Each face adds its own 4 corners, 24 in all, so neighbouring faces do not share normals and the
// edges stay hard.
std::unique_ptr<Mesh> PrimitiveMesh::BuildCube() {
  Builder b;
  const float h = 0.5f;
  b.Face({0, 0, -h}, Vec3::Back(), {0, h, 0});
  b.Face({0, 0, h}, Vec3::Forward(), {0, h, 0});
  b.Face({-h, 0, 0}, Vec3::Left(), {0, h, 0});
  b.Face({h, 0, 0}, Vec3::Right(), {0, h, 0});
  b.Face({0, h, 0}, Vec3::Up(), {0, 0, h});
  b.Face({0, -h, 0}, Vec3::Down(), {0, 0, -h});
  return b.Finish(kNames[0]);
}

// `rings` counts the bands between the poles, so one more ring than that is made. v runs from 0 at
// the bottom to 1 at the top; v = 0.5 gives latitude 0, the equator. Both counts must be at least
// 1, as they are divided by.
std::unique_ptr<Mesh> PrimitiveMesh::BuildSphere(int segments, int rings) {
  Builder b;
  std::vector<Ring> list;
  for (int i = 0; i <= rings; ++i) {
    float v = static_cast<float>(i) / static_cast<float>(rings);
    list.push_back(SphereRing(0.5f, -0.5f * kPi + kPi * v, 0.0f, v));
  }
  Revolve(b, list, segments);
  return b.Finish(kNames[1]);
}

std::unique_ptr<Mesh> PrimitiveMesh::BuildCylinder(int segments) {
  Builder b;
  // Two rings with level normals make the side: 2 units high, 0.5 in radius.
  Revolve(b, {{-1.0f, 0.5f, 0.0f, 1.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 1.0f, 1.0f}}, segments);
  Cap(b, 1.0f, 0.5f, segments, true);
  Cap(b, -1.0f, 0.5f, segments, false);
  return b.Finish(kNames[2]);
}

// Two half spheres centred at y = -0.5 and y = 0.5, giving a total height of 2. The first loop
// ends and the second begins at an equator, and Revolve joins those two rings into the straight
// wall. The wall takes v from 0.25 to 0.75, each half sphere a quarter.
std::unique_ptr<Mesh> PrimitiveMesh::BuildCapsule(int segments, int capRings) {
  Builder b;
  std::vector<Ring> list;
  for (int k = 0; k <= capRings; ++k) {
    float f = static_cast<float>(k) / static_cast<float>(capRings);
    list.push_back(SphereRing(0.5f, -0.5f * kPi * (1.0f - f), -0.5f, 0.25f * f));
  }
  for (int k = 0; k <= capRings; ++k) {
    float f = static_cast<float>(k) / static_cast<float>(capRings);
    list.push_back(SphereRing(0.5f, 0.5f * kPi * f, 0.5f, 0.75f + 0.25f * f));
  }
  Revolve(b, list, segments);
  return b.Finish(kNames[3]);
}

// A level square 10 units wide, centred on the origin. Vertices are stored row by row along z:
// with 10 cells a row holds 11, so the cell at ix = 2, iz = 1 starts at vertex 13 and its upper
// left corner is 24.
std::unique_ptr<Mesh> PrimitiveMesh::BuildPlane(int cells) {
  Builder b;
  const float half = 5.0f;
  uint32_t columns = static_cast<uint32_t>(cells) + 1;
  for (int iz = 0; iz <= cells; ++iz) {
    for (int ix = 0; ix <= cells; ++ix) {
      float u = static_cast<float>(ix) / static_cast<float>(cells);
      float v = static_cast<float>(iz) / static_cast<float>(cells);
      b.Add({-half + 2.0f * half * u, 0.0f, -half + 2.0f * half * v}, Vec3::Up(), {u, v});
    }
  }
  // Seen from above with +z as up and +x as right.
  for (uint32_t iz = 0; iz < static_cast<uint32_t>(cells); ++iz) {
    for (uint32_t ix = 0; ix < static_cast<uint32_t>(cells); ++ix) {
      uint32_t bl = iz * columns + ix;
      b.Quad(bl, bl + columns, bl + columns + 1, bl + 1);
    }
  }
  return b.Finish(kNames[4]);
}

// A single face, 1 unit wide, seen from the -z side.
std::unique_ptr<Mesh> PrimitiveMesh::BuildQuad() {
  Builder b;
  b.Face({0, 0, 0}, Vec3::Back(), {0, 0.5f, 0});
  return b.Finish(kNames[5]);
}

}  // namespace engine
