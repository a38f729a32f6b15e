// Meshes: the built-in primitives' shapes and winding, sharing by name, and mesh files.
#include "platform/render/Mesh.h"

#include "platform/engine/Engine.h"
#include "platform/render/AssetFolder.h"
#include "platform/render/PrimitiveMesh.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Mesh;
using engine::PrimitiveType;
using engine::Vec3;

class MeshTest : public testing_support::EngineTest {};

// The array sizes are asserted before the winding loop because that loop looks up normals with
// vertex indices and would read past a shorter array. A failed ASSERT leaves the whole test, so
// later shapes are not checked after one.
TEST_F(MeshTest, PrimitivesHaveTheirSizesAndFaceOutwards) {
  struct Case {
    PrimitiveType type;
    Vec3 size;
  };
  // Sizes are full extents, not half extents. The cylinder and capsule are 2 units tall and 1
  // wide, while the plane and the quad have no thickness along one axis.
  const Case cases[] = {
      {PrimitiveType::CUBE, {1, 1, 1}},    {PrimitiveType::SPHERE, {1, 1, 1}},  {PrimitiveType::CYLINDER, {1, 2, 1}},
      {PrimitiveType::CAPSULE, {1, 2, 1}}, {PrimitiveType::PLANE, {10, 0, 10}}, {PrimitiveType::QUAD, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    std::string name(engine::EnumName(c.type));
    std::unique_ptr<Mesh> mesh = engine::PrimitiveMesh::Build(c.type);
    EXPECT_TRUE(engine::Approximately(mesh->GetBounds().size, c.size, 1e-4f)) << name;
    EXPECT_TRUE(engine::Approximately(mesh->GetBounds().center, Vec3::Zero(), 1e-4f)) << name;
    // An empty mesh would pass the winding check with nothing counted as wrong, so it has to be
    // ruled out first.
    ASSERT_GT(mesh->TriangleCount(), 0u) << name;
    ASSERT_EQ(mesh->GetNormals().size(), mesh->GetVertices().size()) << name;
    ASSERT_EQ(mesh->GetUVs().size(), mesh->GetVertices().size()) << name;
    // Clockwise from the front: each triangle's winding agrees with its vertices' normals.
    const auto& v = mesh->GetVertices();
    const auto& n = mesh->GetNormals();
    const auto& idx = mesh->GetIndices();
    int wrong = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
      // Both edges start at the triangle's first corner and are taken in index order, so swapping
      // any two indices flips the sign of the result. Its length is twice the triangle's area and
      // is left unnormalised, since only the direction matters below.
      Vec3 face = engine::Cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
      // The limit is on the squared length, so it skips triangles whose cross product is shorter
      // than 1e-6; their direction would be mostly rounding error.
      if (engine::SqrLength(face) < 1e-12f) continue;  // the poles' slivers
      // Corner normals differ on curved shapes, so their sum stands in for the average direction.
      // A dot product of exactly zero also counts as wrong.
      if (engine::Dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name << ": triangles wound the wrong way";
  }
  // The quad faces the default camera, which looks along +z.
  EXPECT_TRUE(engine::Approximately(engine::PrimitiveMesh::BuildQuad()->GetNormals()[0], Vec3::Back()));
}

TEST_F(MeshTest, PrimitivesAreSharedByResourcePath) {
  Mesh* cube = Mesh::Primitive(PrimitiveType::CUBE);
  ASSERT_NE(cube, nullptr);
  // This compares addresses, not contents: the lookup by type and the lookup by path must hand
  // back one and the same mesh object.
  EXPECT_EQ(cube, engine::Resources::Get<Mesh>("Primitives/Cube"));
  EXPECT_NE(cube, Mesh::Primitive(PrimitiveType::SPHERE));
  EXPECT_EQ(cube->GetName(), "Primitives/Cube");
  EXPECT_EQ(engine::PrimitiveMesh::FromPath("Primitives/Capsule"), PrimitiveType::CAPSULE);
  // An unknown shape in the right folder and a known shape in another folder both give an empty
  // optional, so both parts of the path have to match.
  EXPECT_FALSE(engine::PrimitiveMesh::FromPath("Primitives/Teapot").has_value());
  EXPECT_FALSE(engine::PrimitiveMesh::FromPath("Models/Cube").has_value());
}

TEST_F(MeshTest, MeshFilesLoadAndComputeMissingNormals) {
  // The folder is tied to this engine's resources and has to be set up before the lookup. Files
  // are written with their .json ending but asked for without it.
  testing_support::AssetFolder assets(engine.GetResources());
  // One triangle in the ground plane, clockwise seen from above.
  assets.Write("Models/Tile.json", R"({"type": "Mesh",
      "vertices": [[0, 0, 0], [0, 0, 2], [3, 0, 0]], "uvs": [[0, 0], [0, 1], [1, 0]], "triangles": [0, 1, 2]})");
  Mesh* mesh = engine::Resources::Get<Mesh>("Models/Tile");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->TriangleCount(), 1u);
  EXPECT_TRUE(engine::Approximately(mesh->GetBounds().center, {1.5f, 0, 1}));
  EXPECT_TRUE(engine::Approximately(mesh->GetBounds().size, {3, 0, 2}));
  ASSERT_EQ(mesh->GetNormals().size(), 3u);
  // The file has no normals, so they come from the winding: (0, 0, 2) x (3, 0, 0) = (0, 6, 0),
  // which normalises to straight up. Listing the triangle the other way round would point it down.
  EXPECT_TRUE(engine::Approximately(mesh->GetNormals()[0], Vec3::Up()));
}

// Strict files are read without a JSON tree; a comment sends the same text through the full
// parser. Both must give the same mesh, whatever the file's unusual but valid shape.
TEST_F(MeshTest, StrictAndCommentedMeshFilesGiveTheSameMesh) {
  testing_support::AssetFolder assets(engine.GetResources());
  // The texts cover exponents and fractions, a repeated "vertices" key, an unknown key that holds
  // an object, and 1e300, which is beyond the range of a float.
  const char* texts[] = {
      R"({"vertices": [[0, 0, 0], [0, 0, 2.5e0], [-3, 0.1, 1e-3]], "triangles": [0, 1, 2]})",
      R"({"type": "Mesh", "vertices": [[9, 9, 9]], "vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]],
          "normals": [[0, 1, 0], [0, 1, 0], [0, 1, 0]], "uvs": [[0, 0], [0, 1], [1, 0]], "triangles": [2, 1, 0]})",
      R"({"vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "triangles": [0, 1, 2], "note": {"by": "hand"}})",
      R"({"vertices": [[0, 0, 0], [0, 0, 1], [1e300, 0, 0]], "triangles": [0, 1, 2]})",
  };
  int n = 0;
  for (const char* text : texts) {
    std::string strict = "Models/Strict" + std::to_string(n);
    // The counter moves on only here, after the strict name has used it, so both files of a pair
    // carry the same number.
    std::string commented = "Models/Commented" + std::to_string(n++);
    assets.Write(strict + ".json", text);
    // The newline ends the comment; without it the first line of the JSON would be swallowed too.
    assets.Write(commented + ".json", std::string("// by hand\n") + text);
    engine::LogCapture log;
    Mesh* a = engine::Resources::Get<Mesh>(strict);
    Mesh* b = engine::Resources::Get<Mesh>(commented);
    // Two refusals count as agreement, and the loop then moves on. When only one reader refuses,
    // the test stops here, before the missing mesh is dereferenced.
    ASSERT_EQ(a == nullptr, b == nullptr) << text;
    if (!a) continue;
    // The comparison is exact, with no tolerance, so both readers have to round each number to the
    // same float.
    EXPECT_EQ(a->GetVertices(), b->GetVertices()) << text;
    EXPECT_EQ(a->GetNormals(), b->GetNormals()) << text;
    EXPECT_EQ(a->GetUVs(), b->GetUVs()) << text;
    EXPECT_EQ(a->GetIndices(), b->GetIndices()) << text;
  }
}

TEST_F(MeshTest, BrokenMeshFilesAreReportedAndReadAsNone) {
  testing_support::AssetFolder assets(engine.GetResources());
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  // Each text breaks one rule. With three vertices the valid indices are 0 to 2, so 3 fails; two
  // indices do not make a triangle; one normal cannot serve three vertices. Messages that quote a
  // key expect the report to name the field at fault.
  const Case cases[] = {
      {"Index", R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 3]})", "do not match"},
      {"Count", R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1]})", "do not match"},
      {"Normals", R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "normals": [[0,1,0]], "triangles": [0,1,2]})",
       "do not match"},
      {"Vertex", R"({"vertices": [[0,0],[1,0,0],[0,1,0]], "triangles": [0,1,2]})", "'vertices'"},
      {"Negative", R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,-1,2]})", "'triangles'"},
      {"NoTriangles", R"({"vertices": [[0,0,0]]})", "'triangles'"},
      {"Other", R"({"type": "Material", "shader": "Toon"})", "not a mesh"},
  };
  for (const Case& c : cases) {
    assets.Write(std::string("Models/") + c.name + ".json", c.text);
    // The capture has to exist before the lookup, because reading the file is what writes the
    // report.
    engine::LogCapture log;
    EXPECT_EQ(engine::Resources::Get<Mesh>(std::string("Models/") + c.name), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(c.message)) << c.name;
    EXPECT_TRUE(log.Contains("[Render]")) << c.name;
  }
}

TEST_F(MeshTest, RefusedDataLeavesTheMeshAsItWas) {
  std::unique_ptr<Mesh> mesh = engine::PrimitiveMesh::BuildQuad();
  uint32_t revision = mesh->Revision();
  engine::LogCapture log;
  // With a single vertex the only valid index is 0, so the 1 makes the call fail. The quad's four
  // vertices and its revision must both survive, so code that compares revisions sees no change.
  EXPECT_FALSE(mesh->SetData({{0, 0, 0}}, {}, {}, {0, 0, 1}));
  EXPECT_EQ(mesh->GetVertices().size(), 4u);
  EXPECT_EQ(mesh->Revision(), revision);
  EXPECT_TRUE(mesh->SetData({{0, 0, 0}, {0, 5, 0}, {1, 0, 0}}, {}, {}, {0, 1, 2}));
  // Only growth is checked, not a step of one, so the test does not depend on how far a successful
  // change advances the revision.
  EXPECT_GT(mesh->Revision(), revision);
  EXPECT_TRUE(engine::Approximately(mesh->GetBounds().size, {1, 5, 0}));
}

}  // namespace
