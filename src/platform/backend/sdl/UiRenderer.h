// Draws the canvases: world-space panels inside the 3D pass (tested against the scene's depth,
// so a sign behind a building is hidden) and screen canvases over everything, lowest sorting
// order first. Each canvas's graphics are drawn in hierarchy order; consecutive graphics with
// the same texture share one draw call. Shapes, glyph outlines and radial fills are cut per
// pixel by the shader, smoothed over one pixel at any scale.
#pragma once

#include "platform/backend/sdl/GlShader.h"
#include "platform/core/Color.h"
#include "platform/core/Mat4.h"
#include "platform/core/Vec2.h"
#include "platform/render/ui/CanvasSystem.h"

#include <epoxy/gl.h>

#include <array>
#include <vector>

namespace engine {

class GlProgramCache;

class Camera;
class Canvas;
class GlTextureCache;
class UiMesh;
struct TexturePixels;

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(const GlProgramCache& programs);
  // The world-space canvases, seen from `camera`, farthest first.
  void DrawWorldCanvases(const Camera& camera, GlTextureCache& textures);
  // The screen canvases over a screen of this size in pixels.
  void DrawScreenCanvases(Vec2 screen, GlTextureCache& textures);
  // Quads already in screen pixels (the guides' labels), over everything drawn so far.
  void DrawScreenMesh(const UiMesh& mesh, const TexturePixels* texture, Vec2 screen, GlTextureCache& textures);
  int LastDrawCalls() const { return drawCalls_; }

 private:
  struct Vertex {
    float position[3];
    float uv[2];
    float color[4];
    float outline[4];
    float local[2];
    float halfSize[2];
    float params[4];
  };
  // Sizes of the shader, by the shapes it can cut (see the shader).
  static constexpr int kShapeSizes = 3;

  struct Batch {
    const TexturePixels* texture = nullptr;
    int shapes = 0;
    size_t firstQuad = 0;
    size_t quadCount = 0;
  };

  void AddCanvas(const Canvas& canvas);
  void AddGraphic(const CanvasSystem::DrawnGraphic& drawn);
  void AddMesh(const UiMesh& mesh, const Mat4& toWorld, Color color, const TexturePixels* texture);
  static Mat4 ScreenProjection(Vec2 screen);
  void Flush(const Mat4& projection, GlTextureCache& textures);

  std::array<GlShader, kShapeSizes> shaders_;
  GLuint vao_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  size_t indexQuads_ = 0;
  std::vector<CanvasSystem::DrawnGraphic> drawn_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<uint32_t> indices_;
  std::vector<const Canvas*> worldCanvases_;
  int drawCalls_ = 0;
};

}  // namespace engine
