// Draws the 3D scene from the main camera: a sky gradient, the mesh renderers with their
// materials (toon-lit, unlit, plain lit, transparent), and the particle systems. Renderers
// that share a mesh, a shader kind and a texture are drawn in one instanced call; each
// instance carries its own matrix, colours and texture tiling, so per-renderer material copies
// (a hit flash) still batch. Transparent renderers are drawn after the opaque ones, farthest
// first. Round primitives (spheres, capsules) that cover few pixels are drawn with a coarser
// copy of their mesh: a street of small tree crowns is otherwise mostly triangle set-up for a
// software renderer. Nothing is allocated once the frame's lists have grown to their size.
#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/sdl/GlShader.h"
#include "platform/core/Color.h"
#include "platform/core/Mat4.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"
#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveMesh.h"

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GlPassQueries;
class GlProgramCache;

class Camera;
class GlTextureCache;
class Material;
struct TexturePixels;

class SceneRenderer {
 public:
  using Stats = DrawStats;

  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Builds the shaders and buffers; false (logged) when the driver refuses them.
  bool Init(const GlProgramCache& programs);
  // Draws the scene from `camera` (none: only the sky) into the current framebuffer.
  void Draw(const Camera* camera, GlTextureCache& textures);
  // Forgets meshes not drawn for a while.
  void EndFrame();
  const Stats& LastStats() const { return stats_; }
  // Measures each pass through these queries from now on (none: not measured).
  void MeasurePasses(GlPassQueries* queries) { passes_ = queries; }

 private:
  struct GlMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    uint32_t revision = UINT32_MAX;
    ObjectRef mesh;
    uint64_t lastUsed = 0;
  };
  // One renderer's instance: model matrix, main, shadow and solid colours, texture tiling.
  struct Instance {
    float model[16];
    Color main;
    Color shadow;
    Color solid;
    float tiling[4];
  };
  struct DrawItem {
    uint64_t key = 0;
    float depth = 0.0f;
    Mesh* mesh = nullptr;
    const TexturePixels* texture = nullptr;
    int lighting = 0;
    Instance instance{};
  };
  struct TextureSlot {
    ObjectRef material;
    std::string path;
    const TexturePixels* pixels = nullptr;
  };
  // A built-in round mesh and its coarse copy for small instances.
  struct LowDetail {
    PrimitiveType type;
    ObjectRef full;
    std::unique_ptr<Mesh> coarse;
  };
  struct ParticleInstance {
    float position[3];
    float size;
    Color color;
  };

  static constexpr int kLightingKinds = 3;

  bool BuildMeshShaders(const GlProgramCache& programs);
  // The mesh program of a lighting kind, with or without a texture.
  GlShader& MeshShader(int lighting, bool textured) { return meshShaders_[lighting * 2 + (textured ? 1 : 0)]; }
  GlMesh* Upload(Mesh& mesh);
  // Finds the shared built-in meshes again (after assets were unloaded).
  void ResolveLowDetail();
  // The mesh to draw for `mesh` at `pixels` across on screen.
  Mesh* MeshForSize(Mesh* mesh, float pixels);
  const TexturePixels* TextureOf(const Material& material);
  void Collect(const Mat4& viewProjection, Vec3 cameraPosition, Vec3 cameraForward, float pixelsPerUnit);
  void DrawItems(std::vector<DrawItem>& items, GlTextureCache& textures);
  void DrawSky(const Camera* camera);
  void DrawParticles(const Camera& camera, const Mat4& viewProjection);

  std::array<GlShader, kLightingKinds * 2> meshShaders_;
  GlShader skyShader_;
  GlShader particleShader_;
  GLuint instanceBuffer_ = 0;
  GLuint emptyVao_ = 0;
  GLuint particleVao_ = 0;
  GLuint particleBuffer_ = 0;
  std::unordered_map<uint32_t, GlMesh> meshes_;
  std::unordered_map<const Material*, TextureSlot> materialTextures_;
  std::vector<DrawItem> opaque_;
  std::vector<DrawItem> transparent_;
  std::vector<Instance> batch_;
  std::vector<ParticleInstance> particles_;
  std::array<LowDetail, 2> lowDetail_;
  Stats stats_;
  GlPassQueries* passes_ = nullptr;
  uint64_t frame_ = 0;
};

}  // namespace engine
