// Guide lines and labels over the scene.
#include "platform/backend/sdl/GuidesRenderer.h"

#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/backend/sdl/UiRenderer.h"
#include "platform/core/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/render/Guides.h"
#include "platform/render/ui/Font.h"
#include "platform/render/ui/Rect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// Turns a frame's guides into coloured line vertices on the CPU, then draws them in one GL_LINES
// call, and lays the labels out into one mesh that UiRenderer draws. Init must have succeeded
// before Draw, since it builds the program and records the vertex layout. Draw refills the shared
// vertex list each time and draws the lines first, so labels land on top of them.
constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// A sphere costs three circles of 32 segments, which is 96 lines or 192 vertices.
constexpr int kCircleSegments = 32;
constexpr float kOutlinePixels = 2.0f;

// Dark labels get a light outline, light ones a dark one.
Color OutlineFor(Color c) {
  // The weights follow the eye's sensitivity: pure green gives 0.587 and gets the dark outline,
  // pure red gives 0.299 and gets the light one. Alpha plays no part.
  float luminance = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return luminance < 0.5f ? Color{1.0f, 1.0f, 1.0f, 0.85f} : Color{0.0f, 0.0f, 0.0f, 0.85f};
}

}  // namespace

GuidesRenderer::~GuidesRenderer() {
  // GL ignores the name 0, so nothing is deleted here if Init failed before creating them.
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

bool GuidesRenderer::Init(const GlProgramCache& programs) {
  if (!shader_.Build("guides", kLineVertex, kLineFragment, programs)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  // The attribute pointers below record whichever buffer is bound at that moment, so this bind has
  // to come before them.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        reinterpret_cast<const void*>(offsetof(LineVertex, color)));
  glBindVertexArray(0);
  return true;
}

void GuidesRenderer::AddLine(Vec3 from, Vec3 to, Color color) {
  vertices_.push_back({{from.x, from.y, from.z}, {color.r, color.g, color.b, color.a}});
  vertices_.push_back({{to.x, to.y, to.z}, {color.r, color.g, color.b, color.a}});
}

void GuidesRenderer::AddBox(const Guides::WireBox& box) {
  Vec3 e = box.size * 0.5f;
  // Bits 0, 1 and 2 of i pick the side on x, y and z: corner 5 (binary 101) lies at +x, -y, +z.
  auto corner = [&](int i) {
    return box.center + box.axes[0] * ((i & 1) ? e.x : -e.x) + box.axes[1] * ((i & 2) ? e.y : -e.y) +
           box.axes[2] * ((i & 4) ? e.z : -e.z);
  };
  // The twelve edges join corners that differ in one axis bit.
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      // Starting only from the corner whose bit is clear yields each edge once: corner 0 joins 1,
      // 2 and 4, corner 7 starts none.
      if (!(i & bit)) AddLine(corner(i), corner(i | bit), box.color);
    }
  }
}

void GuidesRenderer::AddSphere(Vec3 center, float radius, Color color) {
  // Three great circles, one about each axis.
  for (int axis = 0; axis < 3; ++axis) {
    auto point = [&](int k) {
      float a = static_cast<float>(k) / static_cast<float>(kCircleSegments) * 2.0f * kPi;
      float u = std::cos(a) * radius;
      float v = std::sin(a) * radius;
      if (axis == 0) return center + Vec3{0.0f, u, v};
      if (axis == 1) return center + Vec3{u, 0.0f, v};
      return center + Vec3{u, v, 0.0f};
    };
    // The last segment ends at point(32), a full turn, which closes the circle on point(0).
    for (int k = 0; k < kCircleSegments; ++k) AddLine(point(k), point(k + 1), color);
  }
}

void GuidesRenderer::Draw(const Guides& guides, const Camera& camera, Vec2 screen, UiRenderer& ui,
                          GlTextureCache& textures) {
  if (guides.Empty()) return;
  vertices_.clear();
  for (const Guides::Line& l : guides.Lines()) AddLine(l.from, l.to, l.color);
  for (const Guides::WireBox& b : guides.WireBoxes()) AddBox(b);
  for (const Guides::WireSphere& s : guides.WireSpheres()) AddSphere(s.center, s.radius, s.color);
  DrawLines(camera);
  DrawLabels(guides, camera, screen, ui, textures);
}

void GuidesRenderer::DrawLines(const Camera& camera) {
  if (vertices_.empty()) return;
  // Without the depth test, scene geometry can't hide the lines. These states are left as set
  // here; SceneRenderer::Draw sets its own again.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  shader_.Use();
  Mat4 viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();
  glUniformMatrix4fv(shader_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(LineVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
}

void GuidesRenderer::DrawLabels(const Guides& guides, const Camera& camera, Vec2 screen, UiRenderer& ui,
                                GlTextureCache& textures) {
  Font* font = Font::Get(FontStyle::NORMAL);
  if (!font || guides.Labels().empty()) return;
  labels_.Clear();
  TextSettings settings;
  settings.font = font;
  settings.alignment = TextAnchor::MIDDLE_CENTER;
  settings.horizontalOverflow = HorizontalWrapMode::OVERFLOW;
  settings.verticalOverflow = VerticalWrapMode::OVERFLOW;
  for (const Guides::Label& label : guides.Labels()) {
    Vec3 at = camera.WorldToScreenPoint(label.position);
    // Points nearer than the near plane or behind the camera are skipped; a point behind would
    // project to a misleading place on screen.
    if (at.z <= camera.nearClipPlane) continue;
    // The minimum of 1 also keeps the outline division below away from zero.
    settings.fontSize = static_cast<float>(std::max(label.fontSize, 1));
    // Remembers where this label's vertices begin, so the loop below styles only those and leaves
    // earlier labels alone.
    size_t first = labels_.Vertices().size();
    // A rectangle of no size with centred, overflowing text puts the middle of the text on the
    // projected point.
    layout_.Place(label.text, settings, Rect(at.x, at.y, 0.0f, 0.0f), labels_);
    // Converts a width in pixels to distance field units: the smaller the font, the larger the
    // share of the field, capped at 0.45.
    float outline = std::min(0.45f, kOutlinePixels / settings.fontSize * Font::FieldUnitsPerEm());
    std::vector<UiVertex>& vertices = labels_.Vertices();
    for (size_t i = first; i < vertices.size(); ++i) {
      vertices[i].kind = static_cast<float>(UiShapeKind::GLYPH);
      vertices[i].color = label.color;
      vertices[i].outline = OutlineFor(label.color);
      vertices[i].radius = outline;
    }
  }
  ui.DrawScreenMesh(labels_, &font->Atlas(), screen, textures);
}

}  // namespace engine
