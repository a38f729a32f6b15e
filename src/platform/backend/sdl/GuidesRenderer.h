// Draws the guides overlay over the finished scene: the frame's guide lines, wire boxes and
// wire spheres as thin lines seen through everything, and the labels as screen texts centred
// on their world positions, outlined so they read on any background.
#pragma once

#include "platform/backend/sdl/GlShader.h"
#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/render/Guides.h"
#include "platform/render/ui/TextLayout.h"
#include "platform/render/ui/UiMesh.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine {

class GlProgramCache;

class Camera;
class GlTextureCache;
class UiRenderer;

class GuidesRenderer {
 public:
  GuidesRenderer() = default;
  ~GuidesRenderer();
  GuidesRenderer(const GuidesRenderer&) = delete;
  GuidesRenderer& operator=(const GuidesRenderer&) = delete;

  bool Init(const GlProgramCache& programs);
  void Draw(const Guides& guides, const Camera& camera, Vec2 screen, UiRenderer& ui, GlTextureCache& textures);

 private:
  struct LineVertex {
    float position[3];
    float color[4];
  };

  void AddLine(Vec3 from, Vec3 to, Color color);
  void AddBox(const Guides::WireBox& box);
  void AddSphere(Vec3 center, float radius, Color color);
  void DrawLines(const Camera& camera);
  void DrawLabels(const Guides& guides, const Camera& camera, Vec2 screen, UiRenderer& ui, GlTextureCache& textures);

  GlShader shader_;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  std::vector<LineVertex> vertices_;
  TextLayout layout_;
  UiMesh labels_;
};

}  // namespace engine
